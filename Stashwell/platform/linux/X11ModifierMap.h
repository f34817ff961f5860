#pragma once
// Which keys are modifiers on the current keyboard, and which of the key
// tap's flags each one sets: read from the server's modifier map, where Alt,
// Super, the third-level shift and Num Lock sit on whichever Mod1–Mod5 the
// layout gives them.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/KeyTap.h"

struct _XDisplay;

namespace stashwell {

class X11ModifierMap {
public:
    // Reads the map now; an empty map when the server gives none.
    static X11ModifierMap read(_XDisplay* display);

    // The flag a key sets (0 for Caps Lock and Num Lock), or none when the
    // key is no modifier.
    std::optional<KeyFlags> flagOf(std::uint32_t keyCode) const;
    // The flags of a core event's modifier state.
    KeyFlags flagsOfState(unsigned int state) const;
    // The state mask of each flag (0 when the layout has no such modifier).
    unsigned int maskOf(KeyFlags flag) const;
    // The state mask of Num Lock (0 when the layout has none).
    unsigned int numLockMask() const { return numLock_; }
    // The keys that are modifiers.
    const std::vector<std::pair<std::uint32_t, KeyFlags>>& keys() const { return keys_; }

private:
    std::vector<std::pair<std::uint32_t, KeyFlags>> keys_;
    unsigned int alt_ = 0, super_ = 0, altGr_ = 0, numLock_ = 0;
};

}  // namespace stashwell
