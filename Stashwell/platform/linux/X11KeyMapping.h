#pragma once
// Between Qt's keys and X's: key symbols for Qt keys and characters, and
// modifier masks for Qt modifiers. Control is the app's command modifier.
#include <QChar>
#include <QKeyCombination>

#include <optional>

namespace stashwell::X11KeyMapping {

// The key symbol (an X KeySym) of a Qt key; none for keys X cannot name.
std::optional<unsigned long> keySym(Qt::Key key);
// The key symbol that types the character; backspace, tab, return, escape
// and delete name their keys.
unsigned long keySymForCharacter(QChar character);
// The X modifier mask of Qt modifiers (Control, Shift, Alt as Mod1, Meta as Mod4).
unsigned int modifierMask(Qt::KeyboardModifiers modifiers);
// The modifiers that take part in a shortcut; lock keys are not among them.
unsigned int significantModifiers();

}  // namespace stashwell::X11KeyMapping
