#pragma once
// What the palette changes in the history's items and folders: pinning,
// taking an item out of its folder, deleting an item, a folder or the
// whole history once the user confirms, and renaming an item's file or a
// folder on the rename card, whose name it owns. A write that fails says so
// in the toast instead of its success. A selected saved item is deleted by
// the saved items. The palette model owns it; it shows its cards on the
// palette's overlay; the confirmations it asks for run while the model that
// owns it does. Main thread only.
#include <memory>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/Folder.h"
#include "palette/CardText.h"

namespace marrowdeck {
class HistoryRepository;
}  // namespace marrowdeck

namespace stashwell {

class ImageStore;
class PaletteHost;
class SavedItems;

class HistoryEdits {
public:
    HistoryEdits(std::shared_ptr<marrowdeck::HistoryRepository> repository, ImageStore& images,
                 SavedItems& savedItems, PaletteHost& palette);

    // The rename card's name.
    CardText& renameDraft() { return renameDraft_; }

    // Pins the selected history item, or unpins it.
    void togglePinSelected();
    // Asks before the selected history item (or saved item) is deleted.
    void confirmDeleteSelected();
    // Asks before every item that is neither pinned nor in a folder goes.
    void confirmClearHistory();
    // Takes the selected history item out of its folder.
    void removeFromFolder();
    // Asks before the folder goes (its items stay in the history).
    void confirmDeleteFolder(const marrowdeck::Folder& folder);
    void beginRenameItem(const marrowdeck::ClipboardItem& item);
    void beginRenameFolder(const marrowdeck::Folder& folder);
    // Renames what the rename card shows; the card goes unless the write failed.
    void commitRename();

private:
    std::shared_ptr<marrowdeck::HistoryRepository> repository_;
    ImageStore& images_;
    SavedItems& savedItems_;
    PaletteHost& palette_;
    CardText renameDraft_;
};

}  // namespace stashwell
