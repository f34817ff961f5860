#pragma once
// The saved-item form's working copy: what the user types before saving.
#include <QString>

#include <optional>

#include "MarrowdeckCore/History/SavedItem.h"

namespace stashwell {

struct SavedDraft {
    // The saved item being edited; none while a new one is made.
    std::optional<QString> existingID;
    marrowdeck::SavedKind kind = marrowdeck::SavedKind::email;
    QString title;
    // The address, link or snippet (a credential keeps none).
    QString value;
    QString username;
    // A credential's password; it goes to the credential store, never into
    // the record.
    QString secret;
    // The history item the new saved item is made from; saving removes it.
    std::optional<QString> replacesHistoryItemID;

    // Field by field: the model announces a draft only when it changed.
    bool operator==(const SavedDraft&) const = default;
};

}  // namespace stashwell
