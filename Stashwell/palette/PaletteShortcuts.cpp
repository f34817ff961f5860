#include "palette/PaletteShortcuts.h"

namespace stashwell {

namespace {

using S = PaletteShortcut;

// Each shortcut's first key is the one its action shows.
constexpr PaletteShortcutKey table[] = {
    {S::activate, PaletteKey::returnKey, 0, false},
    {S::copy, PaletteKey::other, u'c'},
    {S::copy, PaletteKey::returnKey, 0, true},
    {S::pin, PaletteKey::other, u'p'},
    {S::downloadImage, PaletteKey::other, u's', true, true},
    {S::save, PaletteKey::other, u's'},
    {S::rename, PaletteKey::other, u'r'},
    {S::preview, PaletteKey::other, u'y'},
    {S::markUp, PaletteKey::other, u'd'},
    {S::blur, PaletteKey::other, u'b'},
    {S::pasteRecognizedText, PaletteKey::other, u'v', true, true},
    {S::pasteIntoSearch, PaletteKey::other, u'v'},
    {S::editSaved, PaletteKey::other, u'e'},
    {S::newSaved, PaletteKey::other, u'n'},
    {S::deleteRow, PaletteKey::deleteKey},
    {S::actions, PaletteKey::other, u'k'},
    {S::settings, PaletteKey::other, u','},
    {S::focusSearch, PaletteKey::other, u'f'},
    {S::hide, PaletteKey::other, u'w'},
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
