/*
 * Holds the hand-written email and domain matchers to the regular expressions they replace. Both
 * get the same text and must give the same answer, first on a list of chosen edge cases and then
 * on 60,000 generated texts. The expressions serve as the reference, so no expected answers are
 * written down, and a change to what counts as an address has to be made in the matcher and in the
 * pattern here.
 */
#include "MarrowdeckCore/History/SavedKindMatcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "MarrowdeckCore/Common/Regex.h"

using marrowdeck::Regex;
namespace savedkindmatcher = marrowdeck::savedkindmatcher;

namespace {

// The patterns the matchers stand in for, run by the backtracking engine.
const Regex& writtenEmailPattern() {
    // Static, so the pattern is compiled once and not again for each of the many texts.
    static const Regex pattern(R"(^[A-Z0-9._%+'-]+@[A-Z0-9.-]+\.[A-Z]{2,}$)", Regex::caseInsensitive);
    return pattern;
}

const Regex& writtenBareDomainPattern() {
    static const Regex pattern(R"(^(www\.)?[a-z0-9-]+(\.[a-z0-9-]+)+(/\S*)?$)", Regex::caseInsensitive);
    return pattern;
}

// Runs both matchers on the text whatever it was meant to resemble, so an email case also tests
// the domain matcher.
void expectSameAnswers(const std::string& text) {
    EXPECT_EQ(savedkindmatcher::isEmailAddress(text), writtenEmailPattern().contains(text))
        << "[" << text << "]";
    EXPECT_EQ(savedkindmatcher::isBareDomain(text), writtenBareDomainPattern().contains(text))
        << "[" << text << "]";
}

TEST(SavedKindMatcherTest, AnswersWhatThePatternsAnswer) {
    // U+212A and U+017F are the Kelvin sign and the long s, which Unicode case folding turns into
    // k and s, so a case-insensitive pattern can take them for ASCII letters. The line breaks at
    // the end probe what $ accepts before the end of the text.
    const std::vector<std::string> texts = {
        "",
        "jane.doe+tag@example.co.uk",
        "JANE@EXAMPLE.COM",
        "o'neil@x.io",
        "a@b.c",
        "a@.cc",
        "a@..cc",
        "a@b..cc",
        "a@b.cc.",
        "a@b.c1",
        "a@@b.cc",
        "@b.cc",
        "a.b@c",
        "a@b.\u212A\u017F",
        "\u017Fam@example.com",
        "\u0130@x.io",
        "a@x.\u00C9\u00C9",
        "a@b.cc\n",
        "a@b.cc\r\n",
        "a@b.cc\n\n",
        "a@b.cc\u2028",
        "a@b.cc\u0085",
        "a@b.cc ",
        "\na@b.cc",
        "example.com",
        "www.example.org/a/b?c=d",
        "WWW.EXAMPLE.ORG",
        "www.com",
        "www.",
        "example",
        "example.",
        ".example.com",
        "example..com",
        "example.com/",
        "example.com//x",
        "example.com/a b",
        "example.com/a\u00A0b",
        "example.com/a\u200Bb",
        "example.com/\xFF",
        "exa\xFFmple.com",
        "sub-domain.example-site.io",
        "-.-",
        "k\u212A.\u017F",
        "example.com\r",
        "example.com/x\f",
        "example.com/x\v\n",
        "two words.com",
    };
    for (const std::string& text : texts) expectSameAnswers(text);
}

TEST(SavedKindMatcherTest, AgreesWithThePatternsOnRandomText) {
    // Short texts over the characters and pieces that make up addresses and
    // domains, with now and then one that breaks them: every kind of white
    // space and line break, case look-alikes and invalid bytes.
    const std::vector<std::string> pieces = {"a",    "Z",  "0",     "-",      ".",      "/",
                                             "@",    "_",  "%",     "+",      "'",      "www.",
                                             "x.io", "cc", "@b.cc", "\u017F", "\u212A", "\u00E9"};
    const std::vector<std::string> breakers = {
        " ",      "\t",     "\n",     "\r",     "\r\n",   "\v",     "\f",     "\u0085", "\u00A0", "\u1680",
        "\u2007", "\u2028", "\u2029", "\u3000", "\u200B", "\u180E", "\u0130", "\u0131", "\xFF",   "\xE2\x80",
    };
    // A fixed seed makes a failing round repeatable with the same standard library. The
    // distributions may map the engine's numbers differently in another one.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> pickPiece(0, pieces.size() - 1);
    std::uniform_int_distribution<std::size_t> pickBreaker(0, breakers.size() - 1);
    std::uniform_int_distribution<int> oneIn(0, 9);
    // Between 0 and 9 pieces, so the empty text comes up too. With one piece in ten a breaker, a
    // text of nine pieces still has none about 39% of the time, which leaves enough texts that can
    // match.
    std::uniform_int_distribution<int> length(0, 9);
    int emails = 0;
    int domains = 0;
    for (int round = 0; round < 60000; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i) {
            text += oneIn(random) == 0 ? breakers[pickBreaker(random)] : pieces[pickPiece(random)];
        }
        const bool email = writtenEmailPattern().contains(text);
        const bool domain = writtenBareDomainPattern().contains(text);
        // Asserts instead of expecting, so the first disagreement ends the test with its round and
        // text rather than flooding the log.
        ASSERT_EQ(savedkindmatcher::isEmailAddress(text), email) << "round " << round << ": [" << text << "]";
        ASSERT_EQ(savedkindmatcher::isBareDomain(text), domain) << "round " << round << ": [" << text << "]";
        emails += email ? 1 : 0;
        domains += domain ? 1 : 0;
    }
    // The sample must exercise matches, not only misses.
    EXPECT_GT(emails, 500);
    EXPECT_GT(domains, 800);
}

}  // namespace
