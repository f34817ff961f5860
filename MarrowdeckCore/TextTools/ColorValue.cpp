/*
 * Converts between colour text and three channel numbers. parseHex builds the channels through one
 * accumulating integer and the clamping constructor; isHexColor puts a length limit and a required
 * '#' in front of it. The three printers read the channels and change nothing, and only hslString
 * goes through floating point.
 */
#include "MarrowdeckCore/TextTools/ColorValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "MarrowdeckCore/Common/Unicode.h"

namespace marrowdeck {
namespace {

constexpr std::size_t kMaxHexColorBytes = 24;

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

long roundHalfAwayFromZero(double value) { return std::lround(value); }

}  // namespace

ColorValue::ColorValue(int red, int green, int blue)
    : red(std::clamp(red, 0, 255)), green(std::clamp(green, 0, 255)), blue(std::clamp(blue, 0, 255)) {}

std::optional<ColorValue> ColorValue::parseHex(std::string_view text) {
    // White space by its Unicode property, so that text copied with a
    // no-break or ideographic space around it still reads as a colour.
    std::string_view digits = unicode::trimWhitespace(text);
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    // Every accepted character is one ASCII byte, so counting bytes here
    // counts characters for every text that can pass the digit check below.
    if (digits.size() != 6 && digits.size() != 3) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
        // A short form doubles its digits: "0AF" grows through 0x00 and 0x00AA to 0x00AAFF, the
        // same value as "00AAFF".
        if (digits.size() == 3) value = value * 16 + digit;
    }
    return ColorValue((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

bool ColorValue::isHexColor(std::string_view text) {
    // The limit is on the untrimmed bytes and comes first, so long text is refused without being
    // trimmed or parsed.
    if (text.size() > kMaxHexColorBytes) return false;
    const std::string_view trimmed = unicode::trimWhitespace(text);
    return !trimmed.empty() && trimmed.front() == '#' && parseHex(text).has_value();
}

std::string ColorValue::hexString() const {
    // Seven characters and the terminator, which is enough only while each channel is in 0 to 255.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", red, green, blue);
    return buffer;
}

std::string ColorValue::rgbString() const {
    return "rgb(" + std::to_string(red) + ", " + std::to_string(green) + ", " + std::to_string(blue) + ")";
}

std::string ColorValue::hslString() const {
    const double r = red / 255.0;
    const double g = green / 255.0;
    const double b = blue / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double lightness = (max + min) / 2;
    const double delta = max - min;
    double hue = 0;
    double saturation = 0;
    // A grey has no hue or saturation and keeps the zeros. A non-zero delta also means a lightness
    // strictly between 0 and 1, so the divisor is not zero.
    if (delta != 0) {
        saturation = delta / (1 - std::fabs(2 * lightness - 1));
        if (max == r) {
            hue = std::fmod((g - b) / delta, 6.0);
        } else if (max == g) {
            hue = (b - r) / delta + 2;
        } else {
            hue = (r - g) / delta + 4;
        }
        hue *= 60;
        // Red at the top with more blue than green gives a negative hue: 255, 0, 128 comes to
        // about -30 and becomes 330.
        if (hue < 0) hue += 360;
    }
    return "hsl(" + std::to_string(roundHalfAwayFromZero(hue)) + ", " +
           std::to_string(roundHalfAwayFromZero(saturation * 100)) + "%, " +
           std::to_string(roundHalfAwayFromZero(lightness * 100)) + "%)";
}

}  // namespace marrowdeck
