#pragma once
// The save picker: where the selected history item can go (a saved kind,
// the kind its text looks like first; a folder whose name holds the
// picker's filter text; a new folder of that name) and the choice of one.
// It owns the picker's filter and highlight. The palette model owns it; it
// shows and closes its card on the model's overlay. Main thread only.
#include <QList>

#include <memory>
#include <vector>

#include "MarrowdeckCore/History/Folder.h"
#include "palette/CardFilter.h"
#include "palette/SaveTarget.h"

namespace marrowdeck {
class HistoryRepository;
}  // namespace marrowdeck

namespace stashwell {

class PaletteHost;
class SavedItems;

class SaveTargetPicker {
public:
    SaveTargetPicker(std::shared_ptr<marrowdeck::HistoryRepository> repository, SavedItems& savedItems,
                     PaletteHost& palette);

    // The picker's filter text and highlighted entry.
    CardFilter& filter() { return filter_; }
    const CardFilter& filter() const { return filter_; }

    // Opens the picker for the selected history item (a selected saved item
    // is saved already, as the toast says).
    void openForSelection();
    QList<SaveTarget> targets() const;
    // Files the item where the highlighted entry says, then the card goes.
    void choose();
    // The folders whose name holds the filter's text.
    std::vector<marrowdeck::FolderSummary> filteredFolders() const;
    // Whether the filter's text names a folder that is not there yet.
    bool canCreateFolder() const;

private:
    std::shared_ptr<marrowdeck::HistoryRepository> repository_;
    SavedItems& savedItems_;
    PaletteHost& palette_;
    CardFilter filter_;
};

}  // namespace stashwell
