#include "palette/PaletteShortcuts.h"

namespace stashwell {

namespace {

using S = PaletteShortcut;

// Each shortcut's first key is the one its action shows.
constexpr PaletteShortcutKey table[] = {
    // shortcut, key, its character, Control, Shift
    {S::activate, PaletteKey::returnKey, 0, false, false},
    {S::copy, PaletteKey::other, u'c', true, false},
    {S::copy, PaletteKey::returnKey, 0, true, false},
    {S::pin, PaletteKey::other, u'p', true, false},
    {S::downloadImage, PaletteKey::other, u's', true, true},
    {S::save, PaletteKey::other, u's', true, false},
    {S::rename, PaletteKey::other, u'r', true, false},
    {S::preview, PaletteKey::other, u'y', true, false},
    {S::markUp, PaletteKey::other, u'd', true, false},
    {S::blur, PaletteKey::other, u'b', true, false},
    {S::pasteRecognizedText, PaletteKey::other, u'v', true, true},
    {S::pasteIntoSearch, PaletteKey::other, u'v', true, false},
    {S::editSaved, PaletteKey::other, u'e', true, false},
    {S::newSaved, PaletteKey::other, u'n', true, false},
    {S::deleteRow, PaletteKey::deleteKey, 0, true, false},
    {S::actions, PaletteKey::other, u'k', true, false},
    {S::settings, PaletteKey::other, u',', true, false},
    {S::focusSearch, PaletteKey::other, u'f', true, false},
    {S::hide, PaletteKey::other, u'w', true, false},
};

bool sameKey(const PaletteShortcutKey& entry, const PaletteKeyEvent& event) {
    if (entry.key != event.key || entry.command != event.command) return false;
    return entry.key != PaletteKey::other ||
           (event.chars.size() == 1 && event.chars[0] == QChar(entry.character));
}

}  // namespace

QStringList keyCaps(PaletteShortcut shortcut) {
    for (const PaletteShortcutKey& entry : table) {
        if (entry.shortcut != shortcut) continue;
        QStringList caps;
        if (entry.command) caps.append(QStringLiteral("Ctrl"));
        if (entry.shift) caps.append(QStringLiteral("⇧"));
        switch (entry.key) {
            case PaletteKey::returnKey:
                caps.append(QStringLiteral("↵"));
                break;
            case PaletteKey::deleteKey:
                caps.append(QStringLiteral("⌫"));
                break;
            default:
                caps.append(QString(QChar(entry.character)).toUpper());
                break;
        }
        return caps;
    }
    return {};
}

std::optional<PaletteShortcut> shortcutFor(const PaletteKeyEvent& event) {
    std::optional<PaletteShortcut> plain;
    for (const PaletteShortcutKey& entry : table) {
        if (!sameKey(entry, event)) continue;
        if (entry.shift && event.shift) return entry.shortcut;
        if (!entry.shift && !plain) plain = entry.shortcut;
    }
    return plain;
}

}  // namespace stashwell
