// Feeds arbitrary bytes to the colour parser and checks that whatever it
// accepts prints and reads back as the same colour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "MarrowdeckCore/TextTools/ColorValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool isColor = marrowdeck::ColorValue::isHexColor(text);
    const auto parsed = marrowdeck::ColorValue::parseHex(text);
    if (isColor && !parsed) std::abort();
    if (parsed) {
        if (marrowdeck::ColorValue::parseHex(parsed->hexString()) != parsed) std::abort();
        (void)parsed->rgbString();
        (void)parsed->hslString();
    }
    return 0;
}
