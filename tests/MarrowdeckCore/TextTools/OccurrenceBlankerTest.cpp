/*
 * Checks that blankAll finds the needles in the text as it was given and puts one space in place
 * of each stretch they cover. Two simple models supply expected results. The one that tries each
 * position is compared on arbitrary needles, overlapping ones included; the one that replaces
 * needle after needle is compared only on needles that cannot overlap, because only there must
 * both ways agree. Matching goes by bytes, so a needle may start or end inside a character.
 */
#include "MarrowdeckCore/TextTools/OccurrenceBlanker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "MarrowdeckCore/TextTools/TextClasses.h"

namespace occurrenceblanker = marrowdeck::occurrenceblanker;

namespace {

std::string blankAll(std::string_view text, const std::vector<std::string_view>& needles) {
    return occurrenceblanker::blankAll(text, needles);
}

// Every occurrence of every needle found by trying each needle at each
// byte; overlapping occurrences merged, one space per merged stretch.
std::string blankedByTryingEveryPosition(std::string_view text,
                                         const std::vector<std::string_view>& needles) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (const std::string_view needle : needles) {
        // An empty needle would be found at each position, and its zero-length stretches would put
        // spaces between all the letters.
        if (needle.empty()) continue;
        // Written as a sum because the sizes are unsigned: text.size() - needle.size() would wrap
        // for a needle longer than the text.
        for (std::size_t at = 0; at + needle.size() <= text.size(); ++at) {
            if (text.substr(at, needle.size()) == needle) found.emplace_back(at, at + needle.size());
        }
    }
    // Sorted by start, an occurrence can only overlap the last merged stretch, so one pass is
    // enough.
    std::sort(found.begin(), found.end());
    std::vector<std::pair<std::size_t, std::size_t>> merged;
    for (const auto& [begin, end] : found) {
        // Strictly less, so stretches that only touch stay apart: "ab" in "abab" gives 0-2 and
        // 2-4, two spaces, while "aa" in "aaa" gives 0-2 and 1-3, merged to 0-3, one space.
        if (!merged.empty() && begin < merged.back().second) {
            // The later occurrence may end first: "b" inside "abc" must not shorten the stretch
            // from 3 to 2.
            merged.back().second = std::max(merged.back().second, end);
        } else {
            merged.emplace_back(begin, end);
        }
    }
    std::string result;
    std::size_t position = 0;
    for (const auto& [begin, end] : merged) {
        result.append(text.substr(position, begin - position));
        result += ' ';
        position = end;
    }
    result.append(text.substr(position));
    return result;
}

// Each needle in turn replaced wherever it stands in what the ones before
// it left.
std::string blankedOneNeedleAfterAnother(std::string_view text,
                                         const std::vector<std::string_view>& needles) {
    std::string result(text);
    for (const std::string_view needle : needles)
        result = marrowdeck::textclasses::replaceAll(result, needle, " ");
    return result;
}

TEST(OccurrenceBlankerTest, BlanksEveryOccurrence) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string_view> needles;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"one needle", "Ann ann@x.io Bob", {"ann@x.io"}, "Ann   Bob"},
        {"a needle twice and named twice", "x a x", {"x", "x"}, "  a  "},
        {"no needles", "text", {}, "text"},
        {"empty needle", "text", {""}, "text"},
        {"needle not there", "abc", {"x"}, "abc"},
        {"shorter needle inside a longer one",
         "ann@x.io Marie-Joann@x.io",
         {"ann@x.io", "Marie-Joann@x.io"},
         "   "},
        {"longer needle first",
         "https://x.io/about https://x.io",
         {"https://x.io/about", "https://x.io"},
         "   "},
        {"needles sharing bytes", "a@b.cc@d.ee", {"a@b.cc", "cc@d.ee"}, " "},
        {"needle overlapping itself", "aaa", {"aa"}, " "},
        {"occurrences that touch", "abab", {"ab"}, "  "},
        {"needles with a common start", "a1@x.io a12@x.io", {"a12@x.io", "a1@x.io"}, "   "},
        {"bytes above 127",
         "e\xC3\xA9"
         "e",
         {"\xC3\xA9", "e"},
         "   "},
        {"letters beyond ASCII", "Zo\xC3\xAB zo\xC3\xAB@x.io", {"zo\xC3\xAB@x.io"}, "Zo\xC3\xAB  "},
        {"needle as long as the text", "555 123 4567", {"555 123 4567"}, " "},
        {"needle longer than the text", "555", {"555 123"}, "555"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blankAll(c.text, c.needles), c.expected);
        // Holds the model to the same written results, since the random test relies on it.
        EXPECT_EQ(blankedByTryingEveryPosition(c.text, c.needles), c.expected);
    }
}

TEST(OccurrenceBlankerTest, AgreesWithTryingEveryPositionOnRandomText) {
    const std::vector<std::string> pieces = {"a", "b", "ab", " ", "@", "\xC3\xA9", "\xFF"};
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 16);
    std::uniform_int_distribution<int> needleCount(0, 6);
    int changed = 0;
    for (int round = 0; round < 30000; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i) text += pieces[pick(random)];
        // Needles cut from the text itself, so that most occur, with a few
        // made up that may not.
        std::vector<std::string> owned;
        for (int i = needleCount(random); i > 0; --i) {
            // The test for an empty text comes first, as the cut below takes a remainder by the
            // text's size.
            if (text.empty() || random() % 5 == 0) {
                std::string madeUp;
                for (int j = length(random) % 4; j >= 0; --j) madeUp += pieces[pick(random)];
                owned.push_back(madeUp);
                continue;
            }
            const std::size_t begin = random() % text.size();
            // One to six bytes, never past the end: at byte 8 of 10 the limit is 2, so one or two
            // bytes are cut.
            owned.push_back(text.substr(begin, 1 + random() % std::min<std::size_t>(6, text.size() - begin)));
        }
        // The views point into the strings of owned, so they are made only once it has stopped
        // growing.
        const std::vector<std::string_view> needles(owned.begin(), owned.end());
        const std::string expected = blankedByTryingEveryPosition(text, needles);
        ASSERT_EQ(blankAll(text, needles), expected) << "round " << round << ": [" << text << "]";
        changed += expected != text ? 1 : 0;
    }
    EXPECT_GT(changed, 15000);
}

TEST(OccurrenceBlankerTest, NeedlesThatNeverOverlapGiveWhatReplacingOneAfterAnotherGives) {
    // Needles of three letters none of which can overlap itself or another
    // one: blanking them at once changes nothing against replacing each in
    // turn.
    const auto overlaps = [](std::string_view x, std::string_view y) {
        // Skipped for equal needles, so that overlaps(needle, needle) tests only whether its end
        // meets its own start: "aba" is refused, "aab" is not. A needle drawn twice may thus be
        // kept twice, which changes nothing.
        if (x != y && (y.find(x) != std::string_view::npos || x.find(y) != std::string_view::npos))
            return true;
        for (std::size_t n = 1; n < std::min(x.size(), y.size()); ++n) {
            if (x.substr(x.size() - n) == y.substr(0, n) || y.substr(y.size() - n) == x.substr(0, n))
                return true;
        }
        return false;
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter('a', 'c');
    std::uniform_int_distribution<int> length(0, 30);
    int changed = 0;
    for (int round = 0; round < 5000; ++round) {
        std::vector<std::string> owned;
        for (int attempt = 0; attempt < 8; ++attempt) {
            std::string needle{static_cast<char>(letter(random)), static_cast<char>(letter(random)),
                               static_cast<char>(letter(random))};
            const bool fits =
                std::none_of(owned.begin(), owned.end(),
                             [&](const std::string& other) { return overlaps(needle, other); }) &&
                !overlaps(needle, needle);
            if (fits) owned.push_back(needle);
        }
        std::string text;
        for (int i = length(random); i > 0; --i) text += static_cast<char>(letter(random));
        const std::vector<std::string_view> needles(owned.begin(), owned.end());
        // Neither text nor needles contain a space, so the spaces put in by one needle cannot form
        // an occurrence of a later one.
        const std::string expected = blankedOneNeedleAfterAnother(text, needles);
        ASSERT_EQ(blankAll(text, needles), expected) << "[" << text << "]";
        changed += expected != text ? 1 : 0;
    }
    // At least half the texts must change, or the two ways could agree merely by leaving texts
    // alone.
    EXPECT_GT(changed, 2500);
}

}  // namespace
