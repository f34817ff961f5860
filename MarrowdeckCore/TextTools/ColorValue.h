#pragma once
// An sRGB colour of three 8-bit components, read from hexadecimal colour text
// and printed in the forms the palette offers to copy.
#include <optional>
#include <string>
#include <string_view>

namespace marrowdeck {

struct ColorValue {
    int red = 0;
    int green = 0;
    int blue = 0;

    ColorValue() = default;
    // Components outside 0...255 are clamped, so a value is always printable.
    ColorValue(int red, int green, int blue);

    // Accepts "#rgb", "#rrggbb", "rgb" or "rrggbb" with surrounding white
    // space; anything else gives no value.
    static std::optional<ColorValue> parseHex(std::string_view text);
    // True only for short text written with "#" that parseHex accepts: what
    // the palette shows as a swatch.
    static bool isHexColor(std::string_view text);

    std::string hexString() const;  // "#0AABFF"
    std::string rgbString() const;  // "rgb(10, 171, 255)"
    std::string hslString() const;  // "hsl(201, 100%, 52%)"

    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

}  // namespace marrowdeck
