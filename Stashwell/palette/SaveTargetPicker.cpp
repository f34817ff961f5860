#include "palette/SaveTargetPicker.h"

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "palette/PaletteHost.h"
#include "palette/PaletteStatus.h"
#include "palette/PaletteText.h"
#include "palette/SavedItems.h"
#include "palette/SavedKindNames.h"
#include "palette/SearchSession.h"

namespace stashwell {

using marrowdeck::SavedKind;

SaveTargetPicker::SaveTargetPicker(std::shared_ptr<marrowdeck::HistoryRepository> repository,
                                   SavedItems& savedItems, PaletteHost& palette)
    : repository_(std::move(repository)), savedItems_(savedItems), palette_(palette) {}

void SaveTargetPicker::openForSelection() {
    if (palette_.search().selectedItem()) {
        filter_.setQuery(QString());
        filter_.setIndex(0);
        palette_.setOverlay(PaletteOverlay::folderPicker);
    } else if (palette_.search().selectedSavedItem()) {
        palette_.status().showToast(QStringLiteral("Already saved"));
    }
}

QList<SaveTarget> SaveTargetPicker::targets() const {
    const QString needle = paletteText::trimmedSpacesAndTabs(filter_.query()).toLower();
    QList<SaveTarget> listed;
    const auto item = palette_.search().selectedItem();
    if (item && item->text) {
        const SavedKind suggested = savedKindOf(QString::fromStdString(*item->text));
        QList<SavedKind> kinds{suggested};
        for (SavedKind kind : marrowdeck::allSavedKinds)
            if (kind != suggested) kinds.append(kind);
        for (SavedKind kind : kinds) {
            if (needle.isEmpty() || savedKindSectionTitle(kind).toLower().contains(needle) ||
                savedKindLabel(kind).toLower().contains(needle))
                listed.append(SaveTarget::Quick{kind, kind == suggested});
        }
    }
    for (const auto& summary : filteredFolders()) listed.append(summary);
    if (canCreateFolder())
        listed.append(SaveTarget::CreateFolder{paletteText::trimmedWhitespace(filter_.query())});
    return listed;
}

void SaveTargetPicker::choose() {
    const QList<SaveTarget> listed = targets();
    const auto item = palette_.search().selectedItem();
    if (!item || filter_.index() < 0 || filter_.index() >= listed.size()) {
        palette_.setOverlay(std::nullopt);
        return;
    }
    const SaveTarget& target = listed[filter_.index()];
    if (const auto* quick = target.quick()) {
        savedItems_.saveFromHistory(*item, quick->kind);
        return;
    }
    std::optional<marrowdeck::Folder> folder;
    if (const auto* summary = target.folder()) {
        folder = summary->folder;
    } else {
        try {
            folder = repository_->createFolder(target.createFolder()->name.toStdString());
        } catch (const std::exception& error) {
            // The picker stays open with the name typed.
            palette_.status().showFailedWrite(QStringLiteral("Couldn't create the folder"),
                                              QStringLiteral("create a folder"), error);
            return;
        }
    }
    const QString name = QString::fromStdString(folder->name);
    try {
        repository_->setFolder(item->id, folder->id);
    } catch (const std::exception& error) {
        palette_.status().showFailedWrite(QStringLiteral("Couldn't save to ") + name,
                                          QStringLiteral("file an item in a folder"), error);
        return;
    }
    palette_.status().showToast(QStringLiteral("Saved to ") + name);
    palette_.closeCard();
}

std::vector<marrowdeck::FolderSummary> SaveTargetPicker::filteredFolders() const {
    const QString needle = paletteText::trimmedSpaces(filter_.query()).toLower();
    const std::vector<marrowdeck::FolderSummary>& folders = palette_.search().folders();
    if (needle.isEmpty()) return folders;
    std::vector<marrowdeck::FolderSummary> matching;
    for (const auto& summary : folders)
        if (QString::fromStdString(summary.folder.name).toLower().contains(needle))
            matching.push_back(summary);
    return matching;
}

bool SaveTargetPicker::canCreateFolder() const {
    const QString name = paletteText::trimmedWhitespace(filter_.query());
    if (name.isEmpty()) return false;
    for (const auto& summary : palette_.search().folders())
        if (QString::fromStdString(summary.folder.name).compare(name, Qt::CaseInsensitive) == 0) return false;
    return true;
}

}  // namespace stashwell
