#pragma once
// Every key of the palette, each written once. An action shows the key caps
// of its shortcut from this table, the footer, the tooltips and the hints
// show them from here too, and the palette takes a key for the shortcut this
// table finds for it, so the key shown is the key that runs it. Command is
// Control here; the caps are written as this desktop names its keys
// (foundation/KeyCaps.h).
#include <QString>
#include <QStringList>

#include <optional>

#include "palette/PaletteKeyEvent.h"

namespace stashwell {

enum class PaletteShortcut {
    // --- The list's shortcuts: shortcutFor finds them ---------------------
    // Return: the row's first action (paste it, or open a folder).
    activate,
    copy,
    pin,
    save,
    downloadImage,
    rename,
    preview,
    markUp,
    blur,
    pasteRecognizedText,
    // Ctrl+V outside a text field: the clipboard's text into the search.
    pasteIntoSearch,
    editSaved,
    newSaved,
    // Also the reminders tab's Delete.
    deleteRow,
    // Also closes the actions panel.
    actions,
    // Also closes the settings.
    settings,
    // Back to the search field, closing a card.
    focusSearch,
    hide,

    // --- The keys of a card or a tab, asked for where they apply ----------
    // The update-required mode's Quit.
    quit,
    // The card's main action with Control held: the saved-item form's Save,
    // the transform's Paste from its output editor.
    submit,
    // The item detail's text editor: keeps the edit.
    saveText,
    copyForSheets,
    // The transform's output, copied.
    copyOutput,
    // The transform's output editor, on and off.
    editOutput,
    exportTable,
    previousWeek,
    nextWeek,
    thisWeek,
    refreshCalendar,
    editReminder,
    // The reminders tab: an empty entry line with the focus.
    newReminder,
    // The markup editor: done, the picture copied (Ctrl+C does it too).
    saveMarkup,
    undo,
    redo,
};

struct PaletteShortcutKey {
    PaletteShortcut shortcut;
    // A key told by code, or PaletteKey::other with its character.
    PaletteKey key;
    char16_t character;
    bool command;
    bool shift;
};

// The key caps shown for a shortcut ("Ctrl", "Shift", "S"): those of its
// first key in the table.
QStringList keyCaps(PaletteShortcut shortcut);

// Two shortcuts shown as one hint, the second's modifiers left out when
// they are the first's: "Ctrl", "←", "→" for the previous and next week.
QStringList keyCaps(PaletteShortcut first, PaletteShortcut second);

// The caps as one text: "Ctrl+Shift+S".
QString keyText(PaletteShortcut shortcut);

// The caps of the keys that paste a listed row by its number ("Ctrl", "3");
// they are not an action's and not in the table.
QStringList quickPasteCaps(int number);

// The list's shortcut a key runs. A key with Shift runs the shortcut written
// with Shift for it, else the one written without; a key without Shift only
// one written without. The keys of cards and tabs are not the list's.
std::optional<PaletteShortcut> shortcutFor(const PaletteKeyEvent& event);

// True when the key is one of the shortcut's keys in the table, by the same
// rule for Shift.
bool isShortcut(const PaletteKeyEvent& event, PaletteShortcut shortcut);

// The shortcut's name in code ("newSaved"), by which a text that shows its
// key names it between braces ("press {newSaved}").
QString hintName(PaletteShortcut shortcut);
std::optional<PaletteShortcut> shortcutWithHintName(const QString& name);

// Gives the shortcut another first key while it lives, and gives the old
// one back after: a test changes one key and looks for it everywhere. Main
// thread only.
class ShortcutKeyChange {
public:
    explicit ShortcutKeyChange(const PaletteShortcutKey& key);
    ~ShortcutKeyChange();
    ShortcutKeyChange(const ShortcutKeyChange&) = delete;
    ShortcutKeyChange& operator=(const ShortcutKeyChange&) = delete;

private:
    PaletteShortcutKey old_;
};

}  // namespace stashwell
