#pragma once
// A key press as the palette's key handling reads it: the key (the few told
// by code), the three modifiers that matter, the characters ignoring
// modifiers (lower-cased), whether it repeats, and what held the keyboard
// focus. The views make one from each Qt key event; Command is Control.
#include <QString>
#include <Qt>

namespace stashwell {

// The keys told by code; every other key is told by its characters.
enum class PaletteKey {
    other,
    returnKey,
    tab,
    space,
    deleteKey,
    escape,
    forwardDelete,
    left,
    right,
    down,
    up
};

// What held the keyboard focus when the key came.
enum class KeyFocus {
    none,
    // A one-line field being edited (the search field, a rename or form field).
    textField,
    // An editable multi-line editor (the item detail's text editor).
    textEditor,
    // Selectable text that cannot be edited.
    readOnlyText,
};

struct PaletteKeyEvent {
    PaletteKey key = PaletteKey::other;
    bool command = false;
    bool shift = false;
    bool option = false;
    // The characters ignoring modifiers, lower-cased; empty when none.
    QString chars;
    bool isRepeat = false;
    KeyFocus focus = KeyFocus::none;
    // The focused text has a non-empty selection.
    bool focusHasSelection = false;

    // The focus is in text of any kind (a field, an editor, read-only text).
    bool focusIsText() const { return focus != KeyFocus::none; }

    // The key of a Qt key event: Control reads as Command, Alt as Option;
    // Meta (the Super key) is ignored, as are the keypad and group flags.
    static PaletteKeyEvent fromQt(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text,
                                  bool autoRepeat, KeyFocus focus = KeyFocus::none,
                                  bool focusHasSelection = false);
};

}  // namespace stashwell
