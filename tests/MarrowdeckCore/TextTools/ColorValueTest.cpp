#include "MarrowdeckCore/TextTools/ColorValue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace marrowdeck {
namespace {

struct ParseCase {
    std::string text;
    std::optional<ColorValue> expected;
};

TEST(ColorValueTest, ParsesHexText) {
    const ParseCase cases[] = {
        {"#FFF", ColorValue(255, 255, 255)},
        {"fff", ColorValue(255, 255, 255)},
        {"  #ffffff\n", ColorValue(255, 255, 255)},
        {"\u00a0\u3000#0aABff\t", ColorValue(10, 171, 255)},
        {"#1a2B3c", ColorValue(0x1a, 0x2b, 0x3c)},
        {"#a1c", ColorValue(0xaa, 0x11, 0xcc)},
        {"000000", ColorValue(0, 0, 0)},
        {"#ffff", std::nullopt},
        {"##fff", std::nullopt},
        {"#ggg", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"#ff ff", std::nullopt},
        {"#fffffff", std::nullopt},
        {"#+ff", std::nullopt},
        {"#ａｂｃ", std::nullopt},  // full-width letters are not hexadecimal digits
        {std::string("#ff\0", 4), std::nullopt},
        {"#ff\xff", std::nullopt},
        {"\xc3#fff", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorValue::parseHex(c.text), c.expected) << c.text;
    }
}

TEST(ColorValueTest, RecognisesOnlyShortHashColours) {
    const struct {
        std::string text;
        bool expected;
    } cases[] = {
        {"#1a2B3c", true},
        {"#FFF", true},
        {" #fff\n", true},
        {"fff", false},
        {"1a2b3c", false},
        {"#ggg", false},
        {std::string(19, ' ') + "#fff\n", true},   // 24 bytes
        {std::string(20, ' ') + "#fff\n", false},  // 25 bytes, valid once trimmed
        {"#fff" + std::string(21, ' '), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorValue::isHexColor(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ColorValueTest, TurnsAwayLargeTexts) {
    const std::string manyLines = [] {
        std::string lines;
        for (int i = 0; i < 100000; ++i) lines += "#fff\n";
        return lines;
    }();
    const std::string oneLine(2 * 1024 * 1024, 'f');
    const std::string blanksAroundColour = std::string(1 << 20, ' ') + "#fff" + std::string(1 << 20, '\n');
    for (const std::string* text : {&manyLines, &oneLine}) {
        EXPECT_FALSE(ColorValue::parseHex(*text).has_value());
        EXPECT_FALSE(ColorValue::isHexColor(*text));
    }
    EXPECT_EQ(ColorValue::parseHex(blanksAroundColour), ColorValue(255, 255, 255));
    EXPECT_FALSE(ColorValue::isHexColor(blanksAroundColour));
}

TEST(ColorValueTest, ClampsComponents) {
    EXPECT_EQ(ColorValue(-5, 300, 128), ColorValue(0, 255, 128));
    const ColorValue clamped(-5, 300, 128);
    EXPECT_EQ(clamped.red, 0);
    EXPECT_EQ(clamped.green, 255);
    EXPECT_EQ(clamped.blue, 128);
}

TEST(ColorValueTest, FormatsHexAndRgb) {
    const struct {
        ColorValue color;
        std::string hex;
        std::string rgb;
    } cases[] = {
        {ColorValue(10, 171, 255), "#0AABFF", "rgb(10, 171, 255)"},
        {ColorValue(0, 0, 0), "#000000", "rgb(0, 0, 0)"},
        {ColorValue(255, 255, 255), "#FFFFFF", "rgb(255, 255, 255)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.color.hexString(), c.hex);
        EXPECT_EQ(c.color.rgbString(), c.rgb);
    }
}

TEST(ColorValueTest, FormatsHsl) {
    const struct {
        ColorValue color;
        std::string hsl;
    } cases[] = {
        {ColorValue(255, 0, 0), "hsl(0, 100%, 50%)"},     {ColorValue(0, 255, 0), "hsl(120, 100%, 50%)"},
        {ColorValue(0, 0, 255), "hsl(240, 100%, 50%)"},   {ColorValue(128, 128, 128), "hsl(0, 0%, 50%)"},
        {ColorValue(0, 0, 0), "hsl(0, 0%, 0%)"},          {ColorValue(255, 255, 255), "hsl(0, 0%, 100%)"},
        {ColorValue(255, 0, 1), "hsl(360, 100%, 50%)"},  // 359.76 degrees
        {ColorValue(255, 0, 255), "hsl(300, 100%, 50%)"}, {ColorValue(10, 171, 255), "hsl(201, 100%, 52%)"},
        {ColorValue(255, 128, 0), "hsl(30, 100%, 50%)"},  // 30.12 degrees
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.color.hslString(), c.hsl) << c.color.rgbString();
    }
}

TEST(ColorValueTest, HexRoundTrips) {
    for (int value : {0, 1, 0x7f7f7f, 0x123456, 0xfedcba, 0xffffff}) {
        const ColorValue color((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
        EXPECT_EQ(ColorValue::parseHex(color.hexString()), color);
    }
}

}  // namespace
}  // namespace marrowdeck
