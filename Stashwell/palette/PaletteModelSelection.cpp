// Showing the palette, the selection and the detail pane, scopes and
// folders, and the operations on the selected item or folder. Destructive
// ones ask first; a write that fails says so instead of its success toast.
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/Preferences.h"
#include "palette/PaletteDesktop.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteText.h"
#include "services/ImageStore.h"

namespace stashwell {

namespace {

QStringList fileNames(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) list.append(QString::fromStdString(name));
    return list;
}

}  // namespace

void PaletteModel::willShow(const std::optional<RunningApplication>& front) {
    textEditDraft_.commit();
    std::optional<QString> name;
    std::optional<QString> bundleID;
    if (front && !front->name.isEmpty()) name = front->name;
    if (front && !front->bundleIdentifier.isEmpty()) bundleID = front->bundleIdentifier;
    status_.setTargetApp(name, bundleID);

    UserDefaults& defaults = preferences_.defaults();
    if (const std::optional<QString> version = storedValue(defaults, stored::pendingUpdateNotice)) {
        removeValue(defaults, stored::pendingUpdateNotice);
        clock_.after(updateNoticeDelaySeconds, this, [this, version = *version] {
            status_.showToast(QStringLiteral("Stashwell updated to ") + version +
                              QStringLiteral(". See what's new in Settings → Guide."));
        });
    }
    status_.setAccessibilityTrusted(desktop_.isAccessibilityTrusted());
    status_.setScreenshotThumbnailOn(desktop_.screenshotThumbnailEnabled());
    // A tour left open is where it was left until it is finished or skipped:
    // its try-it hides the palette with the very double tap it teaches.
    const bool tourLeftOpen = overlay_ == PaletteOverlay::onboarding ||
                              (overlay_ == PaletteOverlay::video && onboarding_.videoReturnsToTour());
    std::optional<PaletteOverlay> shown;
    if (markup_.editor())
        shown = PaletteOverlay::markup;
    else if (tourLeftOpen)
        shown = PaletteOverlay::onboarding;
    setOverlay(shown);
    transformCard_.setState(std::nullopt);
    calendarTab_.showThisWeek();

    search_.startOver();

    if (!overlay_ && preferences_.get(pref::hasCompletedOnboarding)) recap_.refreshBanner(clock_.now());
    bumpSearchFocus();
}

// --- Selection ----------------------------------------------------------------------

void PaletteModel::pasteRow(int position) {
    if (position < 0 || position >= search_.rows().size()) return;
    if (const auto* item = search_.rows()[position].item()) send(command::Paste{*item});
}

// --- Operations on the selection -------------------------------------------------------

void PaletteModel::pasteSelected() {
    textEditDraft_.commit();
    const std::optional<int> index = search_.selectedIndex();
    if (!index) return;
    const PaletteRow row = search_.rows()[*index];
    if (const auto* item = row.item())
        send(command::Paste{*item});
    else if (const auto* summary = row.folder())
        search_.showFolder(summary->folder);
    else if (const auto* saved = row.saved())
        pasteSavedItem(*saved, false, true);
}

void PaletteModel::copySelected() {
    textEditDraft_.commit();
    if (const auto item = search_.selectedItem()) send(command::Copy{*item});
    if (const auto saved = search_.selectedSavedItem()) pasteSavedItem(*saved, false, false);
}

void PaletteModel::togglePinSelected() {
    const auto item = search_.selectedItem();
    if (!item) return;
    try {
        repository_->setPinned(item->id, !item->isPinned);
    } catch (const std::exception& error) {
        reportFailedWrite(item->isPinned ? QStringLiteral("Couldn't unpin this item")
                                         : QStringLiteral("Couldn't pin this item"),
                          QStringLiteral("pin an item"), error);
        return;
    }
    status_.showToast(item->isPinned ? QStringLiteral("Unpinned") : QStringLiteral("Pinned to Saved"));
}

void PaletteModel::confirmDeleteSelected() {
    if (const auto saved = search_.selectedSavedItem()) {
        confirmDeleteSavedItem(*saved);
        return;
    }
    const auto item = search_.selectedItem();
    if (!item) return;
    QPointer<PaletteModel> self(this);
    const std::string id = item->id;
    setOverlay(PaletteOverlay::confirmation(
        ConfirmRequest(QStringLiteral("Delete this item?"),
                       item->isImage() ? QStringLiteral("The image file is removed from Stashwell's storage.")
                                       : QStringLiteral("It will be removed from your history."),
                       QStringLiteral("Delete"), [self, id] {
                           if (!self) return;
                           const int position = self->search().selectedIndex().value_or(0);
                           std::vector<std::string> files;
                           try {
                               files = self->repository_->deleteItems({id});
                           } catch (const std::exception& error) {
                               self->reportFailedWrite(QStringLiteral("Couldn't delete this item"),
                                                       QStringLiteral("delete an item"), error);
                               return;
                           }
                           self->images_.deleteFiles(fileNames(files));
                           self->search().reload(false);
                           const QList<PaletteRow>& rows = self->search().rows();
                           if (!rows.isEmpty())
                               self->search().select(rows[std::min(position, int(rows.size()) - 1)].id());
                           self->status().showToast(QStringLiteral("Deleted"));
                       })));
}

void PaletteModel::confirmClearHistory() {
    QPointer<PaletteModel> self(this);
    setOverlay(PaletteOverlay::confirmation(ConfirmRequest(
        QStringLiteral("Delete all clipboard history?"),
        QStringLiteral("Pinned items and items saved in folders are kept. This can't be undone."),
        QStringLiteral("Delete History"), [self] {
            if (!self) return;
            std::vector<std::string> files;
            try {
                files = self->repository_->clearHistory(true);
            } catch (const std::exception& error) {
                self->reportFailedWrite(QStringLiteral("Couldn't clear the history"),
                                        QStringLiteral("clear the history"), error);
                return;
            }
            self->images_.deleteFiles(fileNames(files));
            self->status().showToast(QStringLiteral("History cleared"));
        })));
}

void PaletteModel::saveSelected() {
    if (search_.selectedItem()) {
        savePickerFilter_.setQuery(QString());
        savePickerFilter_.setIndex(0);
        setOverlay(PaletteOverlay::folderPicker);
    } else if (search_.selectedSavedItem()) {
        status_.showToast(QStringLiteral("Already saved"));
    }
}

void PaletteModel::removeFromFolder() {
    const auto item = search_.selectedItem();
    if (!item || !item->folderID) return;
    try {
        repository_->setFolder(item->id, std::nullopt);
    } catch (const std::exception& error) {
        reportFailedWrite(QStringLiteral("Couldn't remove it from the folder"),
                          QStringLiteral("take an item out of its folder"), error);
        return;
    }
    status_.showToast(QStringLiteral("Removed from folder"));
}

void PaletteModel::confirmDeleteFolder(const marrowdeck::Folder& folder) {
    QPointer<PaletteModel> self(this);
    const std::string id = folder.id;
    setOverlay(PaletteOverlay::confirmation(ConfirmRequest(
        QStringLiteral("Delete folder “") + QString::fromStdString(folder.name) + QStringLiteral("”?"),
        QStringLiteral(
            "Its items stay in your history. Unpinned items become subject to history cleanup again."),
        QStringLiteral("Delete Folder"), [self, id] {
            if (!self) return;
            try {
                self->repository_->deleteFolder(id);
            } catch (const std::exception& error) {
                self->reportFailedWrite(QStringLiteral("Couldn't delete the folder"),
                                        QStringLiteral("delete a folder"), error);
                return;
            }
            self->status().showToast(QStringLiteral("Folder deleted"));
        })));
}

void PaletteModel::beginRenameItem(const marrowdeck::ClipboardItem& item) {
    renameDraft_.setText(paletteText::qt(item.originalFileName));
    setOverlay(PaletteOverlay::itemRename(item));
}

void PaletteModel::beginRenameFolder(const marrowdeck::Folder& folder) {
    renameDraft_.setText(QString::fromStdString(folder.name));
    setOverlay(PaletteOverlay::folderRename(folder));
}

void PaletteModel::commitRename() {
    if (!overlay_) return;
    if (const auto* item = overlay_->item()) {
        const QString name = paletteText::trimmedWhitespace(renameDraft_.text());
        try {
            repository_->renameItemFile(
                item->id, name.isEmpty() ? std::nullopt : std::optional<std::string>(name.toStdString()));
            search_.reload(false);
            status_.showToast(name.isEmpty() ? QStringLiteral("Name removed") : QStringLiteral("Renamed"));
        } catch (const std::exception& error) {
            // The card stays with the name typed, to try again.
            reportFailedWrite(QStringLiteral("Couldn't rename this item"), QStringLiteral("rename an item"),
                              error);
            return;
        }
    } else if (const auto* folder = overlay_->folder()) {
        // Trimmed as item names are: a name of line breaks alone is no name.
        const QString name = paletteText::trimmedWhitespace(renameDraft_.text());
        if (!name.isEmpty()) {
            try {
                repository_->renameFolder(folder->id, name.toStdString());
            } catch (const std::exception& error) {
                reportFailedWrite(QStringLiteral("Couldn't rename the folder"),
                                  QStringLiteral("rename a folder"), error);
                return;
            }
        }
    } else {
        return;
    }
    closeCard();
}

}  // namespace stashwell
