/*
 * Finds a key by trying each of the server's key codes at shift level 0 of the current XKB group,
 * then falls back to Xlib's own look-up.
 */
#include "platform/linux/X11KeyLayout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace stashwell::X11KeyLayout {

int activeGroup(_XDisplay* display) {
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return 0;
    return state.group;
}

std::optional<std::uint32_t> keyCode(_XDisplay* display, unsigned long keySym) {
    const int group = activeGroup(display);
    int first = 0, last = 0;
    XDisplayKeycodes(display, &first, &last);
    for (int code = first; code <= last; ++code)
        if (XkbKeycodeToKeysym(display, KeyCode(code), group, 0) == keySym) return std::uint32_t(code);
    // XKeysymToKeycode answers 0 when no key has the symbol; real key codes start at 8.
    if (const KeyCode any = XKeysymToKeycode(display, keySym); any != 0) return any;
    return std::nullopt;
}

}  // namespace stashwell::X11KeyLayout
