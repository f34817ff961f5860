#include "MarrowdeckCore/TextTools/SensitivePatterns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/TextTools/SensitiveText.h"

namespace marrowdeck::SensitiveText {
namespace {

std::vector<RegexSpan> spansOf(const Regex& regex, std::u16string_view text) {
    std::vector<RegexSpan> spans;
    for (const RegexMatch& match : regex.findAll(text)) spans.push_back(match.spans[0]);
    return spans;
}

// Random short texts over the characters that decide where these patterns
// start, stop and backtrack.
std::vector<std::u16string> trickyTexts() {
    const std::u16string alphabet = u"aZeyJ9-._@+() 1x%\n\u0301";
    std::mt19937 random(20240115);
    std::vector<std::u16string> texts{u"a@b.cc.d@e.com", u"eyJabcdefgh.ijklmnop.q eyJ-eyJabcdefgh.ijklmnopq",
                                         u"-1.-1 (555) 010-9999 2024-01-15 10:30", u"+1 555 010 9999x 1 555 010 9999"};
    texts.push_back(u"abcdefghij/klmnopqrst=uvwxyz+0123 short " + std::u16string(40, u'x'));
    for (int i = 0; i < 4000; ++i) {
        std::u16string text(random() % 48, u' ');
        for (char16_t& c : text) c = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    return texts;
}

// The linear-time forms must find exactly what the plain forms find.
TEST(SensitivePatternsTest, BoundedFormsFindWhatThePlainFormsFind) {
    const Regex plainEmail(R"([A-Z0-9._%+\-]+@[A-Z0-9.\-]+\.[A-Z]{2,})", Regex::caseInsensitive);
    const Regex plainJwt(R"(\beyJ[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,}(?:\.[A-Za-z0-9_\-]*)?)");
    const Regex plainPhone(R"((?<![\w.])\+?\d[\d \-().]{7,}\d(?![\w.]))");
    const Regex plainLongRun(R"([A-Za-z0-9_\-+/=]{20,})");
    const TablePattern& email = patterns().at(0);
    const TablePattern& jwt = patterns().at(8);
    for (const std::u16string& text : trickyTexts()) {
        const std::string shown = unicode::toUtf8(icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())));
        EXPECT_EQ(email.findAll(text), spansOf(plainEmail, text)) << shown;
        EXPECT_EQ(jwt.findAll(text), spansOf(plainJwt, text)) << shown;
        EXPECT_EQ(phonePattern().findAll(text), spansOf(plainPhone, text)) << shown;
        EXPECT_EQ(spansOf(longRunPattern(), text), spansOf(plainLongRun, text)) << shown;
    }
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
