/*
 * Translates Qt keys, characters and modifiers into X's numbers, by offset where both sides count
 * in the same order and by table or switch elsewhere. Nothing here keeps state or asks the server,
 * so a symbol returned may sit on no key of the layout; X11KeyTap::keyCode hands keySym's result
 * to X11KeyLayout::keyCode to find out.
 */
#include "platform/linux/X11KeyMapping.h"

#include <utility>

#include <X11/X.h>
#include <X11/keysym.h>

namespace stashwell::X11KeyMapping {

std::optional<unsigned long> keySym(Qt::Key key) {
    // Qt numbers letter keys by their capitals, but an unshifted key types the small letter: Key_C
    // is two past Key_A and gives XK_a + 2, XK_c. This must come before the Latin-1 range below,
    // which also spans A to Z and would return the capital.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + (key - Qt::Key_A);
    // Qt gives the other printable Latin-1 keys their character code, as X does.
    if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis && key != Qt::Key_multiply &&
        key != Qt::Key_division)
        return static_cast<unsigned long>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return XK_F1 + (key - Qt::Key_F1);
    static constexpr std::pair<Qt::Key, unsigned long> special[] = {
        {Qt::Key_Escape, XK_Escape},
        {Qt::Key_Tab, XK_Tab},
        {Qt::Key_Backtab, XK_ISO_Left_Tab},
        {Qt::Key_Backspace, XK_BackSpace},
        {Qt::Key_Return, XK_Return},
        {Qt::Key_Enter, XK_KP_Enter},
        {Qt::Key_Insert, XK_Insert},
        {Qt::Key_Delete, XK_Delete},
        {Qt::Key_Pause, XK_Pause},
        {Qt::Key_Print, XK_Print},
        {Qt::Key_Home, XK_Home},
        {Qt::Key_End, XK_End},
        {Qt::Key_Left, XK_Left},
        {Qt::Key_Up, XK_Up},
        {Qt::Key_Right, XK_Right},
        {Qt::Key_Down, XK_Down},
        {Qt::Key_PageUp, XK_Page_Up},
        {Qt::Key_PageDown, XK_Page_Down},
        {Qt::Key_Menu, XK_Menu},
        {Qt::Key_multiply, XK_multiply},
        {Qt::Key_division, XK_division},
        {Qt::Key_Control, XK_Control_L},
        {Qt::Key_Shift, XK_Shift_L},
        {Qt::Key_Alt, XK_Alt_L},
        {Qt::Key_Meta, XK_Super_L},
        {Qt::Key_CapsLock, XK_Caps_Lock},
        {Qt::Key_NumLock, XK_Num_Lock},
    };
    for (const auto& [qtKey, sym] : special) {
        if (qtKey == key) return sym;
    }
    return std::nullopt;
}

unsigned long keySymForCharacter(QChar character) {
    // Lower case names the key without Shift, so 'V' and 'v' both give 0x76.
    const char16_t code = character.toLower().unicode();
    // The keys that type a control character have their own symbols (X
    // puts them at 0xff00 plus the character).
    switch (code) {
        case u'\b':
            return XK_BackSpace;
        case u'\t':
            return XK_Tab;
        case u'\r':
            return XK_Return;
        case 0x1b:
            return XK_Escape;
        case 0x7f:
            return XK_Delete;
        default:
            break;
    }
    // Latin-1 characters are their own key symbols; the rest of Unicode
    // lives at 0x01000000 plus the code point.
    if (code >= 0x20 && code <= 0xff) return code;
    // U+0436, for example, gives 0x01000436; a QChar has 16 bits, so the OR never overlaps the
    // prefix.
    return 0x01000000UL | code;
}

unsigned int modifierMask(Qt::KeyboardModifiers modifiers) {
    unsigned int mask = 0;
    if (modifiers & Qt::ControlModifier) mask |= ControlMask;
    if (modifiers & Qt::ShiftModifier) mask |= ShiftMask;
    if (modifiers & Qt::AltModifier) mask |= Mod1Mask;
    if (modifiers & Qt::MetaModifier) mask |= Mod4Mask;
    return mask;
}

// The same four bits that modifierMask can set; the two have to change together.
unsigned int significantModifiers() { return ControlMask | ShiftMask | Mod1Mask | Mod4Mask; }

}  // namespace stashwell::X11KeyMapping
