// The palette's writes to the history's items and folders. Destructive
// ones ask first; a write that fails says so instead of its success toast.
#include "palette/HistoryEdits.h"

#include <algorithm>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "palette/PaletteHost.h"
#include "palette/PaletteStatus.h"
#include "palette/PaletteText.h"
#include "palette/SavedItems.h"
#include "palette/SearchSession.h"
#include "services/ImageStore.h"

namespace stashwell {

namespace {

QStringList fileNames(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) list.append(QString::fromStdString(name));
    return list;
}

}  // namespace

HistoryEdits::HistoryEdits(std::shared_ptr<marrowdeck::HistoryRepository> repository, ImageStore& images,
                           SavedItems& savedItems, PaletteHost& palette)
    : repository_(std::move(repository)), images_(images), savedItems_(savedItems), palette_(palette) {}

void HistoryEdits::togglePinSelected() {
    const auto item = palette_.search().selectedItem();
    if (!item) return;
    try {
        repository_->setPinned(item->id, !item->isPinned);
    } catch (const std::exception& error) {
        palette_.status().showFailedWrite(item->isPinned ? QStringLiteral("Couldn't unpin this item")
                                                         : QStringLiteral("Couldn't pin this item"),
                                          QStringLiteral("pin an item"), error);
        return;
    }
    palette_.status().showToast(item->isPinned ? QStringLiteral("Unpinned")
                                               : QStringLiteral("Pinned to Saved"));
}

void HistoryEdits::confirmDeleteSelected() {
    if (const auto saved = palette_.search().selectedSavedItem()) {
        savedItems_.confirmDelete(*saved);
        return;
    }
    const auto item = palette_.search().selectedItem();
    if (!item) return;
    const std::string id = item->id;
    palette_.setOverlay(PaletteOverlay::confirmation(
        ConfirmRequest(QStringLiteral("Delete this item?"),
                       item->isImage() ? QStringLiteral("The image file is removed from Stashwell's storage.")
                                       : QStringLiteral("It will be removed from your history."),
                       QStringLiteral("Delete"), [this, id] {
                           const int position = palette_.search().selectedIndex().value_or(0);
                           std::vector<std::string> files;
                           try {
                               files = repository_->deleteItems({id});
                           } catch (const std::exception& error) {
                               palette_.status().showFailedWrite(QStringLiteral("Couldn't delete this item"),
                                                                 QStringLiteral("delete an item"), error);
                               return;
                           }
                           images_.deleteFiles(fileNames(files));
                           palette_.search().reload(false);
                           const QList<PaletteRow>& rows = palette_.search().rows();
                           if (!rows.isEmpty())
                               palette_.search().select(rows[std::min(position, int(rows.size()) - 1)].id());
                           palette_.status().showToast(QStringLiteral("Deleted"));
                       })));
}

void HistoryEdits::confirmClearHistory() {
    palette_.setOverlay(PaletteOverlay::confirmation(ConfirmRequest(
        QStringLiteral("Delete all clipboard history?"),
        QStringLiteral("Pinned items and items saved in folders are kept. This can't be undone."),
        QStringLiteral("Delete History"), [this] {
            std::vector<std::string> files;
            try {
                files = repository_->clearHistory(true);
            } catch (const std::exception& error) {
                palette_.status().showFailedWrite(QStringLiteral("Couldn't clear the history"),
                                                  QStringLiteral("clear the history"), error);
                return;
            }
            images_.deleteFiles(fileNames(files));
            palette_.status().showToast(QStringLiteral("History cleared"));
        })));
}

void HistoryEdits::removeFromFolder() {
    const auto item = palette_.search().selectedItem();
    if (!item || !item->folderID) return;
    try {
        repository_->setFolder(item->id, std::nullopt);
    } catch (const std::exception& error) {
        palette_.status().showFailedWrite(QStringLiteral("Couldn't remove it from the folder"),
                                          QStringLiteral("take an item out of its folder"), error);
        return;
    }
    palette_.status().showToast(QStringLiteral("Removed from folder"));
}

void HistoryEdits::confirmDeleteFolder(const marrowdeck::Folder& folder) {
    const std::string id = folder.id;
    palette_.setOverlay(PaletteOverlay::confirmation(ConfirmRequest(
        QStringLiteral("Delete folder “") + QString::fromStdString(folder.name) + QStringLiteral("”?"),
        QStringLiteral(
            "Its items stay in your history. Unpinned items become subject to history cleanup again."),
        QStringLiteral("Delete Folder"), [this, id] {
            try {
                repository_->deleteFolder(id);
            } catch (const std::exception& error) {
                palette_.status().showFailedWrite(QStringLiteral("Couldn't delete the folder"),
                                                  QStringLiteral("delete a folder"), error);
                return;
            }
            palette_.status().showToast(QStringLiteral("Folder deleted"));
        })));
}

void HistoryEdits::beginRenameItem(const marrowdeck::ClipboardItem& item) {
    renameDraft_.setText(paletteText::qt(item.originalFileName));
    palette_.setOverlay(PaletteOverlay::itemRename(item));
}

void HistoryEdits::beginRenameFolder(const marrowdeck::Folder& folder) {
    renameDraft_.setText(QString::fromStdString(folder.name));
    palette_.setOverlay(PaletteOverlay::folderRename(folder));
}

void HistoryEdits::commitRename() {
    const std::optional<PaletteOverlay>& overlay = palette_.overlay();
    if (!overlay) return;
    if (const auto* item = overlay->item()) {
        const QString name = paletteText::trimmedWhitespace(renameDraft_.text());
        try {
            repository_->renameItemFile(
                item->id, name.isEmpty() ? std::nullopt : std::optional<std::string>(name.toStdString()));
            palette_.search().reload(false);
            palette_.status().showToast(name.isEmpty() ? QStringLiteral("Name removed")
                                                       : QStringLiteral("Renamed"));
        } catch (const std::exception& error) {
            // The card stays with the name typed, to try again.
            palette_.status().showFailedWrite(QStringLiteral("Couldn't rename this item"),
                                              QStringLiteral("rename an item"), error);
            return;
        }
    } else if (const auto* folder = overlay->folder()) {
        // Trimmed as item names are: a name of line breaks alone is no name.
        const QString name = paletteText::trimmedWhitespace(renameDraft_.text());
        if (!name.isEmpty()) {
            try {
                repository_->renameFolder(folder->id, name.toStdString());
            } catch (const std::exception& error) {
                palette_.status().showFailedWrite(QStringLiteral("Couldn't rename the folder"),
                                                  QStringLiteral("rename a folder"), error);
                return;
            }
        }
    } else {
        return;
    }
    palette_.closeCard();
}

}  // namespace stashwell
