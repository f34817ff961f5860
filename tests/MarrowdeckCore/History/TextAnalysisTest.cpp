#include "MarrowdeckCore/History/TextAnalysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TextAnalysis = marrowdeck::TextAnalysis;

namespace {

struct URLCase {
    const char* name;
    std::string text;
    bool isURL;
};

TEST(TextAnalysisTest, RecognisesSingleLinks) {
    const std::string host = "https://example.com/";
    const std::vector<URLCase> cases = {
        {"plain https", "https://example.com/path?q=1#top", true},
        {"surrounded by white space", " \n https://example.com \r\n", true},
        {"two links", "https://a.com https://b.com", false},
        {"line break inside", "https://a.com/\nx", false},
        {"domain without scheme", "example.com", false},
        {"scheme in capitals", "HTTPS://EXAMPLE.COM", true},
        {"ftp", "ftp://files.example.com/a.txt", true},
        {"file scheme", "file:///etc/hosts", false},
        {"ssh scheme", "ssh://host", false},
        {"mailto without host", "mailto:someone@example.com", true},
        {"http without host", "http:example", false},
        {"empty authority", "http://", false},
        {"user but no host", "http://user@/x", false},
        {"port", "http://localhost:8080/x", true},
        {"bad port", "http://localhost:80a/", false},
        {"ipv6 literal", "http://[::1]:8080/", true},
        {"unclosed ipv6 literal", "http://[::1/", false},
        {"international host and path", "https://bücher.de/köln", true},
        {"pipe in query tolerated", "https://example.com/?a=b|c", true},
        {"angle bracket", "https://example.com/<x>", false},
        {"bad percent escape", "https://example.com/%zz", false},
        {"control character", "https://example.com/\x01", false},
        {"scheme only", "https:", false},
        {"empty", "", false},
        {"blank", " \t\n", false},
        {"not a scheme", "1http://example.com", false},
        {"4095 characters", host + std::string(4095 - host.size(), 'a'), true},
        {"4096 characters", host + std::string(4096 - host.size(), 'a'), false},
        {"invalid bytes", "https://example.com/\xFF", true},
    };
    for (const URLCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextAnalysis::isURL(c.text), c.isURL);
    }
}

struct FirstLineCase {
    const char* name;
    std::string text;
    std::string preview;
};

TEST(TextAnalysisTest, BuildsOneLinePreview) {
    const std::string line240 = std::string(239, 'a') + "é";
    const std::vector<FirstLineCase> cases = {
        {"first non-blank line", "\n\n   \n  Hello \t  world  \nsecond", "Hello world"},
        {"only blank lines", "\n \n\t\n", ""},
        {"empty", "", ""},
        {"exactly 240", line240, line240},
        {"241 cut with ellipsis", line240 + "b", line240 + "\xE2\x80\xA6"},
        {"cut counts graphemes",
         std::string(239, 'a') + "e\xCC\x81"
                                 "x",
         std::string(239, 'a') + "e\xCC\x81\xE2\x80\xA6"},
        {"CR LF and unicode line separators", "\r\n\xE2\x80\xA8 x\xC2\xA0y\r\nz", "x y"},
        {"invalid bytes repaired", "\xFF", "\xEF\xBF\xBD"},
        {"lines of NUL bytes are blank", std::string("\0\0\n \0\nHello", 11), "Hello"},
        {"only NUL bytes", std::string("\0\0\0", 3), ""},
    };
    for (const FirstLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextAnalysis::firstLine(c.text, 240), c.preview);
    }
    EXPECT_EQ(TextAnalysis::firstLine("abcdef", 3), "abc\xE2\x80\xA6");
}

struct CountCase {
    const char* name;
    std::string text;
    std::size_t lines;
    std::size_t words;
};

TEST(TextAnalysisTest, CountsLinesAndWords) {
    const std::vector<CountCase> cases = {
        {"empty", "", 0, 0},
        {"one word", "a", 1, 1},
        {"trailing LF", "a\n", 2, 1},
        {"CR LF is one break", "a\r\nb", 2, 2},
        {"empty line counts", "a\n\nb", 3, 2},
        {"line break alone", "\n", 2, 0},
        {"words around white space", " one two\nthree ", 2, 3},
        {"only white space", " \n ", 2, 0},
        {"unicode separators",
         "a\xE2\x80\xA8"
         "b\xE3\x80\x80"
         "c",
         2, 3},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextAnalysis::lineCount(c.text), c.lines);
        EXPECT_EQ(TextAnalysis::wordCount(c.text), c.words);
    }
}

struct BlankCase {
    const char* name;
    std::string text;
    bool blank;
};

TEST(TextAnalysisTest, BlankMeansOnlyWhiteSpaceAndNulBytes) {
    const std::vector<BlankCase> cases = {
        {"empty", "", true},
        {"white space and line breaks", " \t\r\n\xE2\x80\xA8\xC2\xA0", true},
        {"one NUL", std::string(1, '\0'), true},
        {"NUL bytes", std::string(3, '\0'), true},
        {"NUL between white space", std::string(" \0\n\0\t", 5), true},
        {"a letter after NUL", std::string("\0a", 2), false},
        {"a letter between NUL bytes", std::string("\0.\0", 3), false},
        {"other control character", "\x01", false},
        {"invalid byte", "\xFF", false},
        {"full stop", ".", false},
    };
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextAnalysis::isBlank(c.text), c.blank);
    }
}

TEST(TextAnalysisTest, BlankAndWords) {
    EXPECT_TRUE(TextAnalysis::isBlank(" \t\n"));
    EXPECT_TRUE(TextAnalysis::isBlank(""));
    EXPECT_FALSE(TextAnalysis::isBlank("."));
    const std::vector<std::string_view> expected = {"ab", "c\xCC\x81", "d"};
    EXPECT_EQ(TextAnalysis::words("  ab\tc\xCC\x81\n\nd "), expected);
}

}  // namespace
