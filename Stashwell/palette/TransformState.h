#pragma once
// The transform panel's state: the text transform that ran on an item, its
// result or its failure, and the result text as the user edits it.
#include <QString>

#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/TextTools/LocalAction.h"
#include "MarrowdeckCore/TextTools/TransformOutput.h"

namespace stashwell {

struct TransformState {
    marrowdeck::LocalAction action;
    marrowdeck::ClipboardItem sourceItem;
    // None when the transform failed.
    std::optional<marrowdeck::TransformOutput> output;
    // The failure's message, when it failed.
    std::optional<QString> error;
    // Starts as the output's text (empty after a failure).
    QString editedText;
    bool isEditing = false;

    // Field by field: the model announces a draft only when it changed.
    bool operator==(const TransformState&) const = default;
};

}  // namespace stashwell
