#include "MarrowdeckCore/Common/Regex.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using marrowdeck::Regex;
using marrowdeck::RegexError;
using marrowdeck::RegexMatch;
using marrowdeck::RegexSpan;
using marrowdeck::RegexTimeoutError;

namespace {

struct FindCase {
    const char* name;
    const char* pattern;
    uint32_t flags;
    std::string text;
    std::vector<std::string> matches;
};

TEST(RegexTest, FindsAllMatchesInUtf8) {
    const std::vector<FindCase> cases = {
        {"no match", "xyz", 0, "abc", {}},
        {"ascii words", R"(\b\w+\b)", 0, "one two", {"one", "two"}},
        {"non-ascii words", R"(\w+)", 0, "Grüße aus Köln", {"Grüße", "aus", "Köln"}},
        {"emoji", "😀+", 0, "a😀😀b😀", {"😀😀", "😀"}},
        {"case-insensitive non-ascii", "ÄRGER", Regex::caseInsensitive, "kein ärger", {"ärger"}},
        {"multiline anchors", "^x", Regex::multiline, "x\nx\ny", {"x", "x"}},
        {"dot all", "a.b", Regex::dotAll, "a\nb", {"a\nb"}},
        {"empty matches advance", "x*", 0, "ab", {"", "", ""}},
        {"invalid bytes read as replacement", "\\x{FFFD}", 0, "a\xFFz", {"\xFF"}},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Regex regex(c.pattern, c.flags);
        std::vector<std::string> found;
        for (const RegexMatch& match : regex.findAll(c.text)) found.emplace_back(match.text(c.text));
        EXPECT_EQ(found, c.matches);
        EXPECT_EQ(regex.contains(c.text), !c.matches.empty());
    }
}

TEST(RegexTest, ReportsByteOffsetsOfGroups) {
    const Regex regex(R"((?<user>[\w.]+)@(\w+)(\.org)?)");
    const std::string text = "mail: jörg@example now";
    const auto match = regex.find(text);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->begin(), 6u);
    EXPECT_EQ(match->end(), 19u);  // "ö" takes two bytes
    EXPECT_EQ(match->text(text, 1), "jörg");
    EXPECT_EQ(match->text(text, 2), "example");
    EXPECT_FALSE(match->group(3).matched());
    EXPECT_EQ(match->text(text, 3), "");
    EXPECT_EQ(regex.groupCount(), 3);
    EXPECT_EQ(regex.groupNumber("user"), 1);
    EXPECT_EQ(regex.groupNumber("nope"), -1);
}

TEST(RegexTest, FindStartsAtOffset) {
    const Regex regex("ab");
    const std::string text = "ab ab ab";
    EXPECT_EQ(regex.find(text, 1)->begin(), 3u);
    EXPECT_EQ(regex.find(text, 7), std::nullopt);
    EXPECT_EQ(regex.find(text, 100), std::nullopt);
    // From inside a multi-byte character: starts at the next character.
    const std::string accented = "éab";
    EXPECT_EQ(regex.find(accented, 1)->begin(), 2u);
    EXPECT_EQ(regex.findAll(text, 2).size(), 2u);
    EXPECT_TRUE(regex.findAll(text, 0).empty());
}

TEST(RegexTest, MatchesWholeText) {
    const Regex regex(R"(\d{3}-\d{4})");
    EXPECT_TRUE(regex.matchesWhole("555-1234"));
    EXPECT_FALSE(regex.matchesWhole("x555-1234"));
    EXPECT_FALSE(regex.matchesWhole("555-12345"));
    EXPECT_EQ(regex.matchWhole("555-1234")->end(), 8u);
}

TEST(RegexTest, RejectsBadPatterns) {
    for (const char* pattern : {"(", "[a-", "a{2,1}", "\\", "(?<name"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(Regex{pattern}, RegexError);
    }
}

TEST(RegexTest, TimeLimitStopsRunawayMatches) {
    Regex regex("(a+)+b");
    regex.setTimeLimit(1);
    const std::string text(40, 'a');
    EXPECT_THROW(regex.find(text), RegexTimeoutError);
    Regex unbounded("a+b");
    EXPECT_EQ(unbounded.timeLimit(), 0);
    EXPECT_FALSE(unbounded.contains(text));
}

TEST(RegexTest, OnePatternServesManyThreads) {
    static const Regex word(R"(\p{L}+)");
    std::vector<std::thread> threads;
    std::vector<std::size_t> counts(4);
    for (std::size_t t = 0; t < counts.size(); ++t) {
        threads.emplace_back([&counts, t] {
            std::size_t total = 0;
            for (int i = 0; i < 200; ++i) total += word.findAll("eins zwei drei").size();
            counts[t] = total;
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t count : counts) EXPECT_EQ(count, 600u);
}

TEST(RegexTest, SearchesUtf16WithCodeUnitOffsets) {
    const Regex word(R"(\p{L}+)");
    const std::u16string text = u"\U0001F600 caf\u00e9 ok";
    const std::vector<RegexMatch> matches = word.findAll(text);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].spans[0], (RegexSpan{3, 7}));
    EXPECT_EQ(matches[1].spans[0], (RegexSpan{8, 10}));
    // A start inside a surrogate pair moves on to the next code point.
    const auto fromInsidePair = Regex(".").find(text, 1);
    ASSERT_TRUE(fromInsidePair.has_value());
    EXPECT_EQ(fromInsidePair->begin(), 2u);
    EXPECT_FALSE(word.find(text, 11).has_value());
    EXPECT_EQ(word.findAll(text, 1).size(), 1u);
}

}  // namespace
