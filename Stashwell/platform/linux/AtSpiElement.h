#pragma once
// A text element of another application through AT-SPI's Text and
// EditableText interfaces. AT-SPI counts in characters (code points), the
// rest of the app in UTF-16 units: every offset is turned over here against
// the element's text as it is at that moment.
#include "platform/AccessibilityTree.h"
#include "platform/linux/AtSpiBus.h"

namespace stashwell {

class AtSpiElement final : public AccessibleElement {
public:
    AtSpiElement(AtSpiBus bus, AtSpiObject object) : bus_(std::move(bus)), object_(std::move(object)) {}

    const AtSpiObject& object() const { return object_; }

    Result<bool> isSelectedTextSettable() override;
    Result<QString> value() override;
    Result<TextRange> selectedTextRange() override;
    Result<void> setSelectedTextRange(TextRange range) override;
    Result<void> setSelectedText(const QString& text) override;

    // Code points of `text` before the UTF-16 index, and the reverse.
    static int characterOffset(const QString& text, qsizetype utf16Index);
    static qsizetype utf16Index(const QString& text, int characterOffset);

private:
    // The selection (or the caret) in characters: start and end.
    Result<std::pair<int, int>> selectionInCharacters();

    AtSpiBus bus_;
    AtSpiObject object_;
};

}  // namespace stashwell
