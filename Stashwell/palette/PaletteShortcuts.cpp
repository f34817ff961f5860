#include "palette/PaletteShortcuts.h"

#include "foundation/KeyCaps.h"

namespace stashwell {

namespace {

using S = PaletteShortcut;

// Each shortcut's first key is the one shown. Not const: ShortcutKeyChange
// swaps a first key for a test.
PaletteShortcutKey table[] = {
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
    {S::quit, PaletteKey::other, u'q', true, false},
    {S::submit, PaletteKey::returnKey, 0, true, false},
    {S::saveText, PaletteKey::other, u's', true, false},
    {S::copyForSheets, PaletteKey::other, u't', true, false},
    {S::copyOutput, PaletteKey::other, u'c', true, true},
    {S::editOutput, PaletteKey::other, u'e', true, false},
    {S::exportTable, PaletteKey::other, u's', true, true},
    {S::previousWeek, PaletteKey::left, 0, true, false},
    {S::nextWeek, PaletteKey::right, 0, true, false},
    {S::thisWeek, PaletteKey::other, u't', true, false},
    {S::refreshCalendar, PaletteKey::other, u'r', true, false},
    {S::editReminder, PaletteKey::other, u'e', true, false},
    {S::newReminder, PaletteKey::other, u'n', true, false},
    {S::saveMarkup, PaletteKey::other, u's', true, false},
    {S::saveMarkup, PaletteKey::other, u'c', true, false},
    {S::redo, PaletteKey::other, u'z', true, true},
    {S::undo, PaletteKey::other, u'z', true, false},
};

// The list's shortcuts come first in the enum, up to hide.
bool isListShortcut(PaletteShortcut shortcut) { return int(shortcut) <= int(S::hide); }

PaletteShortcutKey* firstKey(PaletteShortcut shortcut) {
    for (PaletteShortcutKey& entry : table)
        if (entry.shortcut == shortcut) return &entry;
    return nullptr;
}

bool sameKey(const PaletteShortcutKey& entry, const PaletteKeyEvent& event) {
    if (entry.key != event.key || entry.command != event.command) return false;
    return entry.key != PaletteKey::other ||
           (event.chars.size() == 1 && event.chars[0] == QChar(entry.character));
}

QString capOf(const PaletteShortcutKey& entry) {
    switch (entry.key) {
        case PaletteKey::returnKey:
            return keycap::returnKey;
        case PaletteKey::deleteKey:
            return keycap::backspace;
        case PaletteKey::left:
            return QStringLiteral("←");
        case PaletteKey::right:
            return QStringLiteral("→");
        case PaletteKey::up:
            return QStringLiteral("↑");
        case PaletteKey::down:
            return QStringLiteral("↓");
        case PaletteKey::tab:
            return QStringLiteral("Tab");
        case PaletteKey::space:
            return QStringLiteral("Space");
        case PaletteKey::escape:
            return keycap::escape;
        case PaletteKey::forwardDelete:
            return QStringLiteral("Del");
        case PaletteKey::other:
            break;
    }
    return QString(QChar(entry.character)).toUpper();
}

}  // namespace

QStringList keyCaps(PaletteShortcut shortcut) {
    const PaletteShortcutKey* entry = firstKey(shortcut);
    if (!entry) return {};
    QStringList caps;
    if (entry->command) caps.append(keycap::control);
    if (entry->shift) caps.append(keycap::shift);
    caps.append(capOf(*entry));
    return caps;
}

QStringList keyCaps(PaletteShortcut first, PaletteShortcut second) {
    QStringList caps = keyCaps(first);
    const QStringList more = keyCaps(second);
    const QStringList firstModifiers = caps.mid(0, caps.size() - 1);
    const QStringList secondModifiers = more.mid(0, more.size() - 1);
    if (!more.isEmpty() && firstModifiers == secondModifiers)
        caps.append(more.last());
    else
        caps.append(more);
    return caps;
}

QString keyText(PaletteShortcut shortcut) { return keycap::text(keyCaps(shortcut)); }

QStringList quickPasteCaps(int number) { return {keycap::control, QString::number(number)}; }

std::optional<PaletteShortcut> shortcutFor(const PaletteKeyEvent& event) {
    std::optional<PaletteShortcut> plain;
    for (const PaletteShortcutKey& entry : table) {
        if (!isListShortcut(entry.shortcut) || !sameKey(entry, event)) continue;
        if (entry.shift && event.shift) return entry.shortcut;
        if (!entry.shift && !plain) plain = entry.shortcut;
    }
    return plain;
}

bool isShortcut(const PaletteKeyEvent& event, PaletteShortcut shortcut) {
    for (const PaletteShortcutKey& entry : table)
        if (entry.shortcut == shortcut && sameKey(entry, event) && (!entry.shift || event.shift)) return true;
    return false;
}

QString hintName(PaletteShortcut shortcut) {
    switch (shortcut) {
        case S::activate:
            return QStringLiteral("activate");
        case S::copy:
            return QStringLiteral("copy");
        case S::pin:
            return QStringLiteral("pin");
        case S::save:
            return QStringLiteral("save");
        case S::downloadImage:
            return QStringLiteral("downloadImage");
        case S::rename:
            return QStringLiteral("rename");
        case S::preview:
            return QStringLiteral("preview");
        case S::markUp:
            return QStringLiteral("markUp");
        case S::blur:
            return QStringLiteral("blur");
        case S::pasteRecognizedText:
            return QStringLiteral("pasteRecognizedText");
        case S::pasteIntoSearch:
            return QStringLiteral("pasteIntoSearch");
        case S::editSaved:
            return QStringLiteral("editSaved");
        case S::newSaved:
            return QStringLiteral("newSaved");
        case S::deleteRow:
            return QStringLiteral("deleteRow");
        case S::actions:
            return QStringLiteral("actions");
        case S::settings:
            return QStringLiteral("settings");
        case S::focusSearch:
            return QStringLiteral("focusSearch");
        case S::hide:
            return QStringLiteral("hide");
        case S::quit:
            return QStringLiteral("quit");
        case S::submit:
            return QStringLiteral("submit");
        case S::saveText:
            return QStringLiteral("saveText");
        case S::copyForSheets:
            return QStringLiteral("copyForSheets");
        case S::copyOutput:
            return QStringLiteral("copyOutput");
        case S::editOutput:
            return QStringLiteral("editOutput");
        case S::exportTable:
            return QStringLiteral("exportTable");
        case S::previousWeek:
            return QStringLiteral("previousWeek");
        case S::nextWeek:
            return QStringLiteral("nextWeek");
        case S::thisWeek:
            return QStringLiteral("thisWeek");
        case S::refreshCalendar:
            return QStringLiteral("refreshCalendar");
        case S::editReminder:
            return QStringLiteral("editReminder");
        case S::newReminder:
            return QStringLiteral("newReminder");
        case S::saveMarkup:
            return QStringLiteral("saveMarkup");
        case S::undo:
            return QStringLiteral("undo");
        case S::redo:
            return QStringLiteral("redo");
    }
    return {};
}

std::optional<PaletteShortcut> shortcutWithHintName(const QString& name) {
    for (const PaletteShortcutKey& entry : table)
        if (hintName(entry.shortcut) == name) return entry.shortcut;
    return std::nullopt;
}

ShortcutKeyChange::ShortcutKeyChange(const PaletteShortcutKey& key) : old_(*firstKey(key.shortcut)) {
    *firstKey(key.shortcut) = key;
}

ShortcutKeyChange::~ShortcutKeyChange() { *firstKey(old_.shortcut) = old_; }

}  // namespace stashwell
