#pragma once
// What the colour parser must satisfy for any bytes: whatever it accepts
// prints and reads back as the same colour, and every hash colour parses.
// Shared by the fuzz target and the replay test; a failed check aborts.
#include <cstdlib>
#include <string_view>

#include "MarrowdeckCore/TextTools/ColorValue.h"

namespace fuzzchecks {

inline void checkColorValue(std::string_view text) {
    using marrowdeck::ColorValue;
    const bool isColor = ColorValue::isHexColor(text);
    const auto parsed = ColorValue::parseHex(text);
    if (isColor && !parsed) std::abort();
    if (parsed) {
        if (ColorValue::parseHex(parsed->hexString()) != parsed) std::abort();
        (void)parsed->rgbString();
        (void)parsed->hslString();
    }
}

}  // namespace fuzzchecks
