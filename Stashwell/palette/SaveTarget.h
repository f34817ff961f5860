#pragma once
// One entry of the save picker: save the selected item as a saved item of a
// kind, file it in a folder, or create a folder for it.
#include <QString>

#include <variant>

#include "MarrowdeckCore/History/Folder.h"
#include "MarrowdeckCore/History/SavedItem.h"

namespace stashwell {

class SaveTarget {
public:
    struct Quick {
        marrowdeck::SavedKind kind;
        // The kind the item's text looks like.
        bool suggested = false;
    };
    struct CreateFolder {
        QString name;
    };

    SaveTarget(Quick quick) : target_(quick) {}
    SaveTarget(marrowdeck::FolderSummary folder) : target_(std::move(folder)) {}
    SaveTarget(CreateFolder create) : target_(std::move(create)) {}

    // "q-" and the kind's raw value, "f-" and the folder's id, or "new-" and
    // the name.
    QString id() const;

    const Quick* quick() const { return std::get_if<Quick>(&target_); }
    const marrowdeck::FolderSummary* folder() const {
        return std::get_if<marrowdeck::FolderSummary>(&target_);
    }
    const CreateFolder* createFolder() const { return std::get_if<CreateFolder>(&target_); }

private:
    std::variant<Quick, marrowdeck::FolderSummary, CreateFolder> target_;
};

}  // namespace stashwell
