#pragma once
// What other applications tell assistive technologies about their user
// interface: the element that has the keyboard focus, and its text, read
// and edited from outside. Every question is answered within
// messagingTimeout; an application that is slower counts as not answering.
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Result.h"

namespace stashwell {

// A stretch of an element's text, in UTF-16 units of its value.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;
    bool operator==(const TextRange&) const = default;
};

// One element of another application's interface. Its answers describe the
// element as it is at the moment of asking.
class AccessibleElement {
public:
    virtual ~AccessibleElement() = default;

    // Whether the element's selected text can be replaced from outside.
    virtual Result<bool> isSelectedTextSettable() = 0;
    // The element's whole text.
    virtual Result<QString> value() = 0;
    // The selection, or the caret as an empty range when nothing is selected.
    virtual Result<TextRange> selectedTextRange() = 0;
    virtual Result<void> setSelectedTextRange(TextRange range) = 0;
    // Replaces the selected text (inserts at the caret when nothing is
    // selected).
    virtual Result<void> setSelectedText(const QString& text) = 0;
};

class AccessibilityTree {
public:
    static constexpr double messagingTimeout = 0.25;

    virtual ~AccessibilityTree() = default;

    // The element with the keyboard focus in the application of that
    // process; none when the application exposes no focused element.
    virtual Result<std::shared_ptr<AccessibleElement>> focusedElement(std::int64_t processId) = 0;
};

}  // namespace stashwell
