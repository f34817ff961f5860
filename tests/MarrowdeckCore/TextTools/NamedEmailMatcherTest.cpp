/*
 * Compares the matches of NamedEmailMatcher::all, group by group, with those of a regular
 * expression for an optional name followed by an address in angle brackets. Both results are
 * brought to one shape, a list of spans for each match, so a single comparison covers the number
 * of matches, their order and where each group lies. Chosen texts cover known edge cases, and
 * short random texts cover combinations of the characters the pattern treats specially.
 */
#include "MarrowdeckCore/TextTools/NamedEmailMatcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "MarrowdeckCore/Common/Regex.h"

using marrowdeck::NamedEmailMatch;
using marrowdeck::NamedEmailMatcher;
using marrowdeck::Regex;
using marrowdeck::RegexMatch;
using marrowdeck::RegexSpan;

namespace {

// The pattern the matcher stands in for, run by the backtracking engine.
const Regex& writtenPattern() {
    static const Regex pattern(R"re(\s*(?:"([^"]*)"|([^"<>,;\n]*?))\s*<([^<>\s]+@[^<>\s]+)>)re");
    return pattern;
}

std::vector<std::vector<RegexSpan>> viaRegex(const std::string& text) {
    std::vector<std::vector<RegexSpan>> result;
    for (const RegexMatch& match : writtenPattern().findAll(text)) result.push_back(match.spans);
    return result;
}

std::vector<std::vector<RegexSpan>> viaMatcher(const std::string& text) {
    std::vector<std::vector<RegexSpan>> result;
    for (const NamedEmailMatch& m : NamedEmailMatcher::all(text)) {
        // The order has to be that of a regex match's spans, the whole match and then groups 1 to
        // 3, or equal matches would compare unequal.
        result.push_back({m.whole, m.quotedName, m.bareName, m.address});
    }
    return result;
}

TEST(NamedEmailMatcherTest, FindsWhatThePatternFinds) {
    const std::vector<std::string> texts = {
        "Jane Doe <jane@example.com>",
        "\"Doe, Jane\" <jane@example.com>, Bob <bob@example.org>",
        "  Ann  \n <ann@x.io>",
        "x \nDoe <a@b.c>",
        "abc\nDoe <a@b.c>",
        "<a@b.c>",
        "name <@b.c> <a@> <a@b> <a @b.c>",
        "\"unterminated <a@b.c>",
        "\"q\" x <a@b.c>",
        "a,b;c <a@b.c>; d <e@f.g>",
        "Jane\xC2\xA0"
        "Doe\xE2\x80\xA8<jane@example.com>",
        "tab\t<t@u.v>\f\v\x85",
        "Zoë Ünal <zoë@exämple.de>",
        "no address here at all",
        "<<a@b.c>> <a@b@c>",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(viaMatcher(text), viaRegex(text)) << text;
    }
}

TEST(NamedEmailMatcherTest, AgreesWithThePatternOnRandomText) {
    // Short texts over the characters and pieces that matter to the pattern.
    const std::vector<std::string> alphabet = {
        "a",       "B",     " ",     " ",    "\n",       "\"",           "<",   ">",  "@",
        ",",       ";",     ".",     "\t",   "\xC2\xA0", "\xE2\x80\xA8", "é",   "\r", "<a@b>",
        "<x@y.z>", "<a@b>", "\"N\"", "<@a>", "a@",       "@b>",          "<a@>"};
    // A fixed seed, so that a round named in a failure message comes up again on the next run.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    int withMatches = 0;
    for (int round = 0; round < 40000; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i) text += alphabet[pick(random)];
        const auto expected = viaRegex(text);
        ASSERT_EQ(viaMatcher(text), expected) << "round " << round << ": [" << text << "]";
        withMatches += expected.empty() ? 0 : 1;
    }
    // The sample must exercise matches, not only misses.
    EXPECT_GT(withMatches, 10000);
}

}  // namespace
