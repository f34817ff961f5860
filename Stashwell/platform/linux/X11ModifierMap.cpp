/*
 * Turns the X server's table of modifier keys into a snapshot that is afterwards queried without
 * asking the server again. read() fills a fresh object with one entry per key in the table, and
 * with the state bit found for Alt, Super, AltGr and Num Lock. flagOf() answers from those
 * entries, while flagsOfState() and maskOf() translate between state bits and flags through the
 * stored masks. A later change of layout shows only after another read().
 */
#include "platform/linux/X11ModifierMap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace stashwell {

namespace {

// What a key on Mod1–Mod5 is, by the symbol it has at its first level.
std::optional<KeyFlags> flagOfSymbol(KeySym sym) {
    switch (sym) {
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R:
            return keyFlag::alt;
        case XK_Super_L:
        case XK_Super_R:
        case XK_Hyper_L:
        case XK_Hyper_R:
            return keyFlag::super;
        case XK_ISO_Level3_Shift:
        case XK_Mode_switch:
        case XK_ISO_Level5_Shift:
            return keyFlag::altGr;
        default:
            return std::nullopt;
    }
}

}  // namespace

X11ModifierMap X11ModifierMap::read(_XDisplay* display) {
    X11ModifierMap result;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) return result;
    for (int modifier = 0; modifier < 8; ++modifier) {
        const unsigned int mask = 1u << modifier;
        for (int k = 0; k < map->max_keypermod; ++k) {
            // The table is eight rows of max_keypermod codes, and row n belongs to state bit 1 <<
            // n. With four keys per row, index 13 is row 3, so its mask is 8 (Mod1).
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
            // Rows with fewer keys are padded with code 0.
            if (code == 0) continue;
            const KeySym sym = XkbKeycodeToKeysym(display, code, 0, 0);
            KeyFlags flag = 0;
            if (mask == ShiftMask) {
                flag = keyFlag::shift;
            } else if (mask == ControlMask) {
                flag = keyFlag::control;
            } else if (mask != LockMask) {
                if (sym == XK_Num_Lock) result.numLock_ = mask;
                if (const auto known = flagOfSymbol(sym)) {
                    flag = *known;
                    unsigned int& slot = flag == keyFlag::alt     ? result.alt_
                                         : flag == keyFlag::super ? result.super_
                                                                  : result.altGr_;
                    // The first modifier found keeps the slot: with Alt on Mod1 and Meta on Mod4,
                    // alt_ stays Mod1, though the Meta key is still listed with the alt flag.
                    if (slot == 0) slot = mask;
                }
            }
            // Lock keys and unrecognised Mod keys are listed with flag 0, which lets flagOf() tell
            // them from ordinary keys.
            result.keys_.emplace_back(code, flag);
        }
    }
    XFreeModifiermap(map);
    return result;
}

std::optional<KeyFlags> X11ModifierMap::flagOf(std::uint32_t keyCode) const {
    for (const auto& [code, flag] : keys_)
        if (code == keyCode) return flag;
    return std::nullopt;
}

KeyFlags X11ModifierMap::flagsOfState(unsigned int state) const {
    KeyFlags flags = 0;
    if (state & ShiftMask) flags |= keyFlag::shift;
    if (state & ControlMask) flags |= keyFlag::control;
    if (alt_ && (state & alt_)) flags |= keyFlag::alt;
    if (super_ && (state & super_)) flags |= keyFlag::super;
    if (altGr_ && (state & altGr_)) flags |= keyFlag::altGr;
    return flags;
}

// Expects a single flag; a combination matches no case and gives 0.
unsigned int X11ModifierMap::maskOf(KeyFlags flag) const {
    switch (flag) {
        case keyFlag::shift:
            return ShiftMask;
        case keyFlag::control:
            return ControlMask;
        case keyFlag::alt:
            return alt_;
        case keyFlag::super:
            return super_;
        case keyFlag::altGr:
            return altGr_;
        default:
            return 0;
    }
}

}  // namespace stashwell
