#include "services/ColorsFolder.h"

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/SearchScope.h"
#include "MarrowdeckCore/TextTools/ColorValue.h"
#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "platform/UserDefaults.h"

namespace stashwell {

namespace {
QString reasonOf(const std::exception& error) { return QString::fromUtf8(error.what()); }
}  // namespace

std::optional<std::string> ColorsFolder::id() {
    std::vector<marrowdeck::FolderSummary> folders;
    try {
        folders = repository_.folderSummaries();
    } catch (const std::exception& error) {
        logWarning(logColor, QStringLiteral("can't read the folders: ") + reasonOf(error));
        return std::nullopt;
    }
    if (const std::optional<QString> kept = storedValue(defaults_, stored::colorsFolderID)) {
        for (const auto& summary : folders)
            if (QString::fromStdString(summary.folder.id) == *kept) return summary.folder.id;
    }
    for (const auto& summary : folders) {
        if (QString::fromStdString(summary.folder.name).compare(folderName, Qt::CaseInsensitive) == 0) {
            storeValue(defaults_, stored::colorsFolderID,
                       std::optional(QString::fromStdString(summary.folder.id)));
            return summary.folder.id;
        }
    }
    marrowdeck::Folder created;
    try {
        created = repository_.createFolder(folderName.toStdString());
    } catch (const std::exception& error) {
        logWarning(logColor, QStringLiteral("can't create the Colors folder: ") + reasonOf(error));
        return std::nullopt;
    }
    fileEarlierColors(created.id);
    log(logColor, QStringLiteral("created the Colors folder"));
    storeValue(defaults_, stored::colorsFolderID, std::optional(QString::fromStdString(created.id)));
    return created.id;
}

void ColorsFolder::fileEarlierColors(const std::string& folderID) {
    std::vector<marrowdeck::ClipboardItem> earlier;
    try {
        earlier = repository_.searchText("#", marrowdeck::SearchScope::all(), 300);
    } catch (const std::exception& error) {
        logWarning(logColor, QStringLiteral("can't look for earlier colours: ") + reasonOf(error));
        return;
    }
    for (const auto& item : earlier) {
        if (item.sourceAppName != pickerSource.toStdString()) continue;
        if (!marrowdeck::ColorValue::isHexColor(item.text.value_or(std::string()))) continue;
        try {
            repository_.setFolder(item.id, folderID);
        } catch (const std::exception& error) {
            logWarning(logColor, QStringLiteral("can't file an earlier colour: ") + reasonOf(error));
        }
    }
}

}  // namespace stashwell
