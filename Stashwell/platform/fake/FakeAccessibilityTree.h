#pragma once
// Applications' focused text fields in memory: a test sets the field that
// has the focus in each process, what it holds and which of its answers fail.
#include <QHash>
#include <QSet>
#include <QStringList>

#include "platform/AccessibilityTree.h"

namespace stashwell {

class FakeAccessibleElement final : public AccessibleElement {
public:
    Result<bool> isSelectedTextSettable() override {
        if (failing.contains(QStringLiteral("settable"))) return failure;
        return settable;
    }
    Result<QString> value() override {
        if (failing.contains(QStringLiteral("value"))) return failure;
        return text;
    }
    Result<TextRange> selectedTextRange() override {
        if (failing.contains(QStringLiteral("range"))) return failure;
        return selection;
    }
    Result<void> setSelectedTextRange(TextRange range) override {
        calls << QStringLiteral("setSelectedTextRange %1 %2").arg(range.location).arg(range.length);
        if (failing.contains(QStringLiteral("setRange"))) return failure;
        selection = range;
        return Result<void>::success();
    }
    Result<void> setSelectedText(const QString& replacement) override {
        calls << QStringLiteral("setSelectedText");
        if (failing.contains(QStringLiteral("setText"))) return failure;
        type(replacement);
        return Result<void>::success();
    }

    // What typing or pasting does: the selection gives way to the text and
    // the caret follows it.
    void type(const QString& typed) {
        text.replace(selection.location, selection.length, typed);
        selection = {selection.location + typed.size(), 0};
    }

    QString text;
    TextRange selection;
    bool settable = true;
    // The answers that fail: "settable", "value", "range", "setRange", "setText".
    QSet<QString> failing;
    PlatformError failure{QStringLiteral("the application did not answer in time")};
    QStringList calls;  // the settings made, in order
};

class FakeAccessibilityTree final : public AccessibilityTree {
public:
    Result<std::shared_ptr<AccessibleElement>> focusedElement(std::int64_t processId) override {
        ++queries;
        if (unreachable) return PlatformError{QStringLiteral("no accessibility bus")};
        return std::shared_ptr<AccessibleElement>(focused.value(processId));
    }

    // A field with the focus in the process, holding `text` with `selection`.
    std::shared_ptr<FakeAccessibleElement> focus(std::int64_t processId, const QString& text,
                                                 TextRange selection = {}) {
        auto element = std::make_shared<FakeAccessibleElement>();
        element->text = text;
        element->selection = selection;
        focused.insert(processId, element);
        return element;
    }

    QHash<std::int64_t, std::shared_ptr<FakeAccessibleElement>> focused;
    bool unreachable = false;
    int queries = 0;
};

}  // namespace stashwell
