#pragma once
// The list's keys, each written once. An action shows the key caps of its
// shortcut from this table, and the palette runs the shortcut this table
// finds for a key, so the key an action shows is the key that runs it.
#include <QString>
#include <QStringList>

#include <optional>

#include "palette/PaletteKeyEvent.h"

namespace stashwell {

enum class PaletteShortcut {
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
    deleteRow,
    actions,
    settings,
    // Back to the search field, closing a card.
    focusSearch,
    hide,
};

struct PaletteShortcutKey {
    PaletteShortcut shortcut;
    // A key told by code, or PaletteKey::other with its character.
    PaletteKey key;
    char16_t character;
    bool command;
    bool shift;
};

// The key caps shown for a shortcut ("Ctrl", "⇧", "S"): those of its first
// key in the table. Command is Control here.
QStringList keyCaps(PaletteShortcut shortcut);

// The shortcut a key runs. A key with Shift runs the shortcut written with
// Shift for it, else the one written without; a key without Shift only one
// written without. The number keys that paste a row are not shortcuts of an
// action and are not in the table.
std::optional<PaletteShortcut> shortcutFor(const PaletteKeyEvent& event);

}  // namespace stashwell
