#include "MarrowdeckCore/TextTools/SensitivePatterns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "MarrowdeckCore/TextTools/SensitiveText.h"
#include "fuzz/SensitiveTextChecks.h"

namespace marrowdeck::SensitiveText {
namespace {

// Random short texts over the characters that decide where the e-mail,
// token, phone and long-run patterns start, stop and backtrack.
std::vector<std::string> trickyTexts() {
    const std::vector<std::string> alphabet = {"a", "Z", "e", "y", "J",  "9",      "-",
                                               ".", "_", "@", "+", "(",  ")",      " ",
                                               "1", "x", "%", "/", "\n", "\u0301", "\u017F"};
    std::mt19937 random(20240115);
    std::vector<std::string> texts{"a@b.cc.d@e.com", "eyJabcdefgh.ijklmnop.q eyJ-eyJabcdefgh.ijklmnopq",
                                   "-1.-1 (555) 010-9999 2024-01-15 10:30", "+1 555 010 9999x 1 555 010 9999",
                                   "abcdefghij/klmnopqrst=uvwxyz+0123 short " + std::string(40, 'x')};
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        for (std::size_t length = random() % 48; length > 0; --length)
            text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    return texts;
}

TEST(SensitivePatternsTest, LinearFormsFindWhatThePlainFormsFind) {
    for (const std::string& text : trickyTexts()) EXPECT_TRUE(fuzzchecks::linearFormsAgree(text)) << text;
}

TEST(SensitivePatternsTest, LookalikeTableHasEveryPair) {
    EXPECT_EQ(lookalikes().size(), 61u);
    for (const auto& [from, to] : lookalikes()) {
        EXPECT_GE(from, 0x80u);
        EXPECT_LT(static_cast<unsigned char>(to), 0x80u);
    }
}

// Two megabytes in one run of each pattern's own characters: the engine must
// neither run out of backtracking stack nor rescan the run from every start.
TEST(SensitivePatternsTest, LongRunsFinish) {
    constexpr std::size_t kSize = 2 * 1024 * 1024;
    const auto repeat = [](std::string_view unit) {
        std::string text;
        while (text.size() < kSize) text.append(unit);
        return text;
    };
    const struct {
        std::string text;
        std::vector<Range> expected;
    } cases[] = {
        {repeat("a"), {}},
        {repeat("a."), {}},
        {repeat("eyJ-"), {}},
        {repeat("-1."), {}},
        {repeat("1 "), {}},  // a single phone-like run with far too many digits
        {repeat("ab12"), {{0, kSize}}},
        {"x@" + repeat("a"), {}},
        {"id: " + repeat("a"), {{4, kSize + 4}}},
        {"bearer " + repeat("a"), {{0, kSize + 7}}},
        {"a@b." + repeat("c"), {{0, kSize + 4}}},
        {"sk_live_" + repeat("a"), {{0, kSize + 8}}},
        {"eyJ" + repeat("a") + ".abcdefgh", {{0, kSize + 12}}},
        {repeat("\u0430"), {}},
        {repeat("\xff"), {}},
        {repeat(std::string_view("\0", 1)), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sensitiveRanges(c.text), c.expected) << c.text.substr(0, 12);
    }
}

}  // namespace
}  // namespace marrowdeck::SensitiveText
