/*
 * Checks the Unicode helpers against literal inputs whose results are written out by hand, mostly
 * as tables walked row by row with the row's name traced into any failure. Input goes in as UTF-8,
 * or as UTF-16 for ICU strings and boundary flags, and comes back as text, counts or byte lengths.
 * Malformed bytes are part of the contract: a rejected piece turns into one U+FFFD and counts as
 * one cluster. The threaded and nested tests add that a grapheme walk must not be disturbed by
 * another one running at the same time.
 */
#include "MarrowdeckCore/Common/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace unicode = marrowdeck::unicode;

namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes. Expected values are built from it,
// so its repeats show how many pieces the repair saw.
const std::string fffd = "\xEF\xBF\xBD";

struct Utf8Case {
    const char* name;
    std::string input;
    bool valid;
    std::string repaired;
};

TEST(UnicodeTest, ValidatesAndRepairsUtf8) {
    // The number of marks depends on how far a sequence was still possible. E2 82 is a good start
    // of a three-byte character, so the pair gives one mark; A0 may not follow ED, so each of the
    // three surrogate bytes is rejected alone and gives its own.
    const std::vector<Utf8Case> cases = {
        {"empty", "", true, ""},
        {"ascii", "hello", true, "hello"},
        {"two-three-four byte", "é€😀", true, "é€😀"},
        {"lone continuation", "a\x80z", false, "a" + fffd + "z"},
        {"truncated sequence at end", "ab\xE2\x82", false, "ab" + fffd},
        {"overlong slash", "\xC0\xAF", false, fffd + fffd},
        {"surrogate", "\xED\xA0\x80", false, fffd + fffd + fffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, fffd + fffd + fffd + fffd},
        {"invalid lead byte", "\xFF", false, fffd},
        {"embedded nul stays", std::string("a\0b", 3), true, std::string("a\0b", 3)},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unicode::isValidUtf8(c.input), c.valid);
        EXPECT_EQ(unicode::repairUtf8(c.input), c.repaired);
        EXPECT_TRUE(unicode::isValidUtf8(unicode::repairUtf8(c.input)));
        // The way through an ICU string must replace bad bytes exactly as the direct repair does,
        // mark for mark.
        EXPECT_EQ(unicode::toUtf8(unicode::toUnicodeString(c.input)), c.repaired);
    }
}

TEST(UnicodeTest, ConvertsToAndFromIcuStrings) {
    const icu::UnicodeString string = unicode::toUnicodeString("Grüße 😀");
    EXPECT_EQ(string.length(), 8);  // the emoji is a surrogate pair
    EXPECT_EQ(unicode::toUtf8(string), "Grüße 😀");
    icu::UnicodeString lone;
    // Half of a surrogate pair has no UTF-8 form, so it must come out as the replacement
    // character.
    lone.append(static_cast<char16_t>(0xD800));
    EXPECT_EQ(unicode::toUtf8(lone), fffd);
}

struct GraphemeCase {
    const char* name;
    std::string text;
    std::size_t codePoints;
    std::size_t graphemes;
};

TEST(UnicodeTest, CountsCodePointsAndGraphemes) {
    // The family is three emoji and two joiners, hence five code points in one cluster. In
    // "a\r\nb" the CR LF pair stays together, so four code points make three clusters.
    const std::vector<GraphemeCase> cases = {
        {"empty", "", 0, 0},
        {"ascii", "abc", 3, 3},
        {"combining accent", "e\xCC\x81", 2, 1},
        {"flag", "🇩🇪", 2, 1},
        {"family emoji with joiners", "👨‍👩‍👧", 5, 1},
        {"skin tone", "👍🏽x", 3, 2},
        {"crlf is one cluster", "a\r\nb", 4, 3},
        {"invalid bytes count one each", "a\xFF\xFE", 3, 3},
    };
    for (const GraphemeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unicode::codePointCount(c.text), c.codePoints);
        EXPECT_EQ(unicode::graphemeCount(c.text), c.graphemes);
    }
}

// The limit counts grapheme clusters, not bytes or code points.
struct TruncateCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string expected;
};

TEST(UnicodeTest, TruncatesOnGraphemeBoundaries) {
    // Some literals are split because a hex escape takes every hex digit after it: "\x81f" would
    // be read as one escape, not as a byte and an f.
    const std::vector<TruncateCase> cases = {
        {"shorter than limit", "abc", 5, "abc"},
        {"exact", "abc", 3, "abc"},
        {"zero", "abc", 0, ""},
        {"keeps combining mark",
         "e\xCC\x81"
         "f",
         1, "e\xCC\x81"},
        {"keeps whole family", "👨‍👩‍👧x", 1, "👨‍👩‍👧"},
        {"keeps whole flag", "🇩🇪🇫🇷", 1, "🇩🇪"},
        {"repairs invalid bytes",
         "\xFF"
         "ab",
         2, fffd + "a"},
    };
    for (const TruncateCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unicode::truncateGraphemes(c.text, c.limit), c.expected);
    }
}

// The result is in bytes of the text as passed in, not of its repaired form, where an invalid byte
// would grow to three.
TEST(UnicodeTest, PrefixLengthCountsOriginalBytes) {
    EXPECT_EQ(unicode::graphemePrefixLength("e\xCC\x81"
                                            "f",
                                            1),
              3u);
    EXPECT_EQ(unicode::graphemePrefixLength("abc", 10), 3u);
    // Two invalid bytes are two clusters of the original, one byte each.
    EXPECT_EQ(unicode::graphemePrefixLength("\xFF\xFEz", 2), 2u);
    // The cut-off sequence E2 82 is one cluster of two bytes, so two clusters span 1 + 2 = 3
    // bytes.
    EXPECT_EQ(unicode::graphemePrefixLength("a\xE2\x82", 2), 3u);
}

TEST(UnicodeTest, BreaksOnManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so each thread can write its own slot
    // without a lock.
    std::vector<std::size_t> counts(4);
    for (std::size_t t = 0; t < counts.size(); ++t) {
        threads.emplace_back([&counts, t] {
            std::size_t total = 0;
            for (int i = 0; i < 200; ++i) total += unicode::graphemeCount("👨‍👩‍👧e\xCC\x81x");
            counts[t] = total;
        });
    }
    for (std::thread& thread : threads) thread.join();
    // The text holds three clusters (family, accented e, x), and 200 rounds make 600.
    for (std::size_t count : counts) EXPECT_EQ(count, 600u);
}

TEST(UnicodeTest, NormalisesAndMapsCase) {
    EXPECT_EQ(unicode::toNFC("e\xCC\x81"), "é");
    EXPECT_EQ(unicode::toNFC("Å"), "Å");
    EXPECT_EQ(unicode::toNFC("a\xFF"), "a" + fffd);
    EXPECT_EQ(unicode::toLower("ÄÖÜ İstanbul"), "äöü i̇stanbul");
    EXPECT_EQ(unicode::toUpper("straße"), "STRASSE");
    EXPECT_EQ(unicode::foldCase("Straße"), unicode::foldCase("STRASSE"));
}

struct TrimCase {
    const char* name;
    std::string text;
    std::string trimmed;
};

TEST(UnicodeTest, TrimsUnicodeWhitespace) {
    const std::vector<TrimCase> cases = {
        {"empty", "", ""},
        {"only spaces", " \t\r\n", ""},
        {"no-break and ideographic spaces", "\xC2\xA0x y\xE3\x80\x80", "x y"},
        {"line separator", "\xE2\x80\xA8text\xE2\x80\xA9", "text"},
        {"invalid bytes are not space", "\xFF ", "\xFF"},
        {"inner space kept", "  a  b  ", "a  b"},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unicode::trimWhitespace(c.text), c.trimmed);
        // A text is blank exactly when trimming leaves nothing of it, the empty text included.
        EXPECT_EQ(unicode::isBlank(c.text), c.trimmed.empty());
    }
    EXPECT_TRUE(unicode::isWhitespace(U'\u3000'));
    EXPECT_FALSE(unicode::isWhitespace(U'x'));
}

}  // namespace

namespace {

TEST(UnicodeTest, VisitsGraphemesAndAllowsNestedWalks) {
    std::vector<std::string> outer;
    std::size_t innerTotal = 0;
    unicode::forEachGrapheme("ae\xCC\x81🇩🇪", [&](std::string_view cluster) {
        outer.emplace_back(cluster);
        innerTotal += unicode::graphemeCount("xy");  // must not disturb the outer walk
        return true;
    });
    EXPECT_EQ(outer, (std::vector<std::string>{"a", "e\xCC\x81", "🇩🇪"}));
    EXPECT_EQ(innerTotal, 6u);

    std::size_t visited = 0;
    // Returning false ends the walk: the second call returns false, so c is never visited.
    unicode::forEachGrapheme("abcdef", [&](std::string_view) { return ++visited < 2; });
    EXPECT_EQ(visited, 2u);
    EXPECT_EQ(unicode::firstCodePoint("€x"), U'€');
    EXPECT_EQ(unicode::firstCodePoint(""), U'\0');
    EXPECT_EQ(unicode::firstCodePoint("\xFF"), U'\uFFFD');
}

TEST(UnicodeTest, MarksGraphemeBoundariesOfUtf16) {
    // e + combining acute, a surrogate pair, CR LF.
    const std::u16string text = u"e\u0301\U0001F600\r\nx";
    // One flag for each of the seven UTF-16 units and one for the end of the text. The flags are
    // false at the accent, the low surrogate and the LF, which are inside a cluster.
    const std::vector<bool> expected = {true, false, true, false, true, false, true, true};
    EXPECT_EQ(unicode::graphemeBoundaries(text), expected);
    EXPECT_EQ(unicode::graphemeBoundaries(u""), std::vector<bool>{true});
}

TEST(UnicodeTest, TrimsSpacesButKeepsLineBreaks) {
    EXPECT_EQ(unicode::trimSpaces(" \t\u00a0key\u3000 "), "key");
    EXPECT_EQ(unicode::trimSpaces("\nkey\n"), "\nkey\n");
    // A line separator is not trimmed, and it also shields the space behind it.
    EXPECT_EQ(unicode::trimSpaces("\u2028 key"), "\u2028 key");
    EXPECT_EQ(unicode::trimSpaces("   "), "");
}

}  // namespace
