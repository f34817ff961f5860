// Whatever the clipboard or the search field holds reaches the parser: it must
// answer (a time or none) for any bytes, without crashing or throwing.
#include "MarrowdeckCore/TextTools/TimeConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using marrowdeck::TimeConversion;

namespace {

const TimeConversion::Clock::time_point kNow{std::chrono::seconds{1721044800}};  // 2024-07-15 12:00 UTC

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Runs every entry point on the text; only the absence of a crash, a hang or
// an exception is checked here.
void exercise(std::string_view text) {
    (void)TimeConversion::parse(text, kNow, "Europe/Berlin");
    (void)TimeConversion::parse(text, kNow, text);
    (void)TimeConversion::parseNow(text, kNow, "Europe/Berlin");
    (void)TimeConversion::resolveZone(text);
    (void)TimeConversion::zoneAbbreviation(text, kNow);
}

TEST(TimeConversionRobustnessTest, HostileTextGivesAnAnswerOrNone) {
    using namespace std::string_literals;
    const std::vector<std::string> texts = {
        "3pm \xff est",
        "\xc3",
        "\xed\xa0\x80 3pm",  // an encoded surrogate
        "3pm\0est"s,
        "\0\0\0"s,
        "12:\xf0\x9f\x98\x80 pm",
        "\u0663pm est",  // Arabic-Indic digit three
        "3:\u0663\u0660pm est",
        "3pm " + repeated("\u0301", 100000),  // one character of 200 KB
        repeated("1", 2'000'000),
        repeated("1:", 1'000'000),
        "noon " + repeated("a", 2'000'000),
        repeated("3pm est\n", 100'000),
        repeated("now\n", 100'000),
        repeated("\xff", 2'000'000),
        "3pm " + repeated("/", 30),
        "time in " + repeated("\u0301", 500000),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes");
        exercise(text);
    }
    // A time whose one character is enormous is still turned away by its zone.
    EXPECT_FALSE(TimeConversion::parse("3pm e" + repeated("\u0301", 100000), kNow, "UTC"));
    EXPECT_FALSE(TimeConversion::parse(repeated("3pm est\n", 100'000), kNow, "UTC"));
    EXPECT_FALSE(TimeConversion::parse("3pm\0est"s, kNow, "UTC"));
    // Invalid bytes stand for one character each; they never become a zone.
    EXPECT_FALSE(TimeConversion::parse("3pm \xff", kNow, "UTC"));
}

}  // namespace
