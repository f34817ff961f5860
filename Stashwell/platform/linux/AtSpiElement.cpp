/*
 * Turns each question about a text field, or change to it, into a short series of bus calls, and
 * hands the first failing call's error back to the caller. Nothing is kept between operations, so
 * each one asks the application again. Reading or setting a range first fetches the whole text
 * through value(), because the two static converters need it to tell where characters take two
 * UTF-16 units. Replacing the selection stays in characters throughout and needs no conversion.
 */
#include "platform/linux/AtSpiElement.h"

namespace stashwell {

// For "a😀b", four units long, index 3 gives 2. Index 2, inside the pair, gives 2 as well, since
// the first half already counted the character. An unpaired surrogate counts as one character.
int AtSpiElement::characterOffset(const QString& text, qsizetype utf16Index) {
    int characters = 0;
    const qsizetype end = std::min(utf16Index, text.size());
    for (qsizetype i = 0; i < end; ++i) {
        // The second half of a surrogate pair belongs to the character before.
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++characters;
    }
    // Units past the end count as one character each: index 6 in that four-unit text gives 3 + 2 =
    // 5. A negative index gives 0.
    return characters + int(std::max<qsizetype>(utf16Index - end, 0));
}

// Walks forward one character at a time, stepping two units over a complete surrogate pair: offset
// 2 in "a😀b" gives 1 + 2 = 3.
qsizetype AtSpiElement::utf16Index(const QString& text, int characterOffset) {
    qsizetype index = 0;
    for (int seen = 0; seen < characterOffset; ++seen) {
        // Mirrors characterOffset past the end, so such offsets survive the round trip: offset 5
        // in "a😀b" stops at index 4 with three characters seen and returns 4 + 2 = 6.
        if (index >= text.size()) return index + (characterOffset - seen);
        index +=
            (text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
                ? 2
                : 1;
    }
    return index;
}

Result<bool> AtSpiElement::isSelectedTextSettable() {
    const Result<QStringList> interfaces = bus_.interfaces(object_);
    if (!interfaces) return interfaces.error();
    // Both interfaces are needed: the selection is read and set through Text, the replacement made
    // through EditableText. Lacking one is an answer of false, not an error.
    if (!interfaces->contains(atspi::text) || !interfaces->contains(atspi::editableText)) return false;
    const Result<std::bitset<64>> states = bus_.states(object_);
    if (!states) return states.error();
    return states->test(atspi::editable) && !states->test(atspi::readOnly);
}

Result<QString> AtSpiElement::value() {
    const Result<QVariant> count = bus_.property(object_, atspi::text, QStringLiteral("CharacterCount"));
    if (!count) return count.error();
    const Result<QDBusMessage> reply =
        bus_.call(object_, atspi::text, QStringLiteral("GetText"), {0, count->toInt()});
    if (!reply) return reply.error();
    if (reply->arguments().isEmpty()) return PlatformError{QStringLiteral("GetText: no text")};
    return reply->arguments().front().toString();
}

Result<std::pair<int, int>> AtSpiElement::selectionInCharacters() {
    const Result<QDBusMessage> count = bus_.call(object_, atspi::text, QStringLiteral("GetNSelections"));
    if (!count) return count.error();
    if (!count->arguments().isEmpty() && count->arguments().front().toInt() > 0) {
        const Result<QDBusMessage> selection =
            bus_.call(object_, atspi::text, QStringLiteral("GetSelection"), {0});
        if (!selection) return selection.error();
        if (selection->arguments().size() < 2) return PlatformError{QStringLiteral("GetSelection: no range")};
        const int start = selection->arguments()[0].toInt(), end = selection->arguments()[1].toInt();
        // The ends are put in order, so callers can rely on first <= second and take the
        // difference as a length.
        return std::pair{std::min(start, end), std::max(start, end)};
    }
    // Without a selection the caret stands in as an empty range, so setSelectedText then inserts
    // at the caret.
    const Result<QVariant> caret = bus_.property(object_, atspi::text, QStringLiteral("CaretOffset"));
    if (!caret) return caret.error();
    return std::pair{caret->toInt(), caret->toInt()};
}

Result<TextRange> AtSpiElement::selectedTextRange() {
    const Result<QString> text = value();
    if (!text) return text.error();
    const Result<std::pair<int, int>> selection = selectionInCharacters();
    if (!selection) return selection.error();
    // Both ends are converted before subtracting, because a length in characters is not one in
    // units: selecting only "😀" is 1 character but a length of 2.
    const qsizetype start = utf16Index(*text, selection->first);
    return TextRange{start, utf16Index(*text, selection->second) - start};
}

Result<void> AtSpiElement::setSelectedTextRange(TextRange range) {
    const Result<QString> text = value();
    if (!text) return text.error();
    const int start = characterOffset(*text, range.location);
    const int end = characterOffset(*text, range.location + range.length);
    const Result<QDBusMessage> count = bus_.call(object_, atspi::text, QStringLiteral("GetNSelections"));
    if (!count) return count.error();
    const bool hasSelection = !count->arguments().isEmpty() && count->arguments().front().toInt() > 0;
    if (range.length == 0) {
        // An empty range is a caret: the selection goes, the caret moves.
        if (hasSelection) {
            if (const Result<void> removed =
                    bus_.act(object_, atspi::text, QStringLiteral("RemoveSelection"), {0});
                !removed)
                return removed;
        }
        return bus_.act(object_, atspi::text, QStringLiteral("SetCaretOffset"), {start});
    }
    // SetSelection changes an existing selection, here number 0, while AddSelection creates one,
    // hence the count asked for above.
    if (hasSelection) return bus_.act(object_, atspi::text, QStringLiteral("SetSelection"), {0, start, end});
    return bus_.act(object_, atspi::text, QStringLiteral("AddSelection"), {start, end});
}

Result<void> AtSpiElement::setSelectedText(const QString& replacement) {
    const Result<std::pair<int, int>> selection = selectionInCharacters();
    if (!selection) return selection.error();
    const auto [start, end] = *selection;
    // Deletion comes first, so that `start` is still the right place to insert. If it fails,
    // nothing is inserted and the old text is not left beside the new.
    if (end > start) {
        if (const Result<void> deleted =
                bus_.act(object_, atspi::editableText, QStringLiteral("DeleteText"), {start, end});
            !deleted)
            return deleted;
    }
    if (replacement.isEmpty()) return Result<void>::success();
    // The length is counted in bytes of UTF-8; a count at least that long
    // inserts the whole text.
    return bus_.act(object_, atspi::editableText, QStringLiteral("InsertText"),
                    {start, replacement, int(replacement.toUtf8().size())});
}

}  // namespace stashwell
