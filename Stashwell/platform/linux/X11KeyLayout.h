#pragma once
// The keys of the keyboard layout in effect. X keeps several layouts side
// by side as groups and types with the one the user switched to; Xlib's
// own look-up (XKeysymToKeycode) reads the first group whatever is in
// effect, which with "us,dvorak" in effect as Dvorak finds the wrong keys.
#include <cstdint>
#include <optional>

struct _XDisplay;

namespace stashwell::X11KeyLayout {

// The group in effect (0 for the first layout; 0 when the server cannot say).
int activeGroup(_XDisplay* display);
// The key that types the symbol without modifiers in the group in effect.
// When no key of that group types it, the first key of any group that
// does, as applications fall back to for their shortcuts (Control and the
// key of "v" on a Latin layout pastes in a Cyrillic one); none when no key
// types it at all.
std::optional<std::uint32_t> keyCode(_XDisplay* display, unsigned long keySym);

}  // namespace stashwell::X11KeyLayout
