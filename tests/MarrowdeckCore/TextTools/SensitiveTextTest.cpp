#include "MarrowdeckCore/TextTools/SensitiveText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace std::string_literals;

namespace marrowdeck::SensitiveText {
namespace {

const std::string M(mask);

struct RedactCase {
    const char* name;
    std::string text;
    std::string expected;
};

class RedactTest : public testing::TestWithParam<RedactCase> {};

TEST_P(RedactTest, MasksWhatIsSensitive) { EXPECT_EQ(redact(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Detectors, RedactTest,
    testing::Values(
        RedactCase{"empty", "", ""},
        RedactCase{"plainProse", "Meet me at the station at noon.", "Meet me at the station at noon."},
        RedactCase{"email", "Mail jane.doe+tag@example.co.uk today", "Mail " + M + " today"},
        RedactCase{"emailUpperCase", "JANE@EXAMPLE.COM", M},
        RedactCase{"emailsTouching", "a@b.cc.d@e.com!", M + "!"},
        RedactCase{"emailNeedsTopLevelDomain", "user@localhost", "user@localhost"},
        RedactCase{"stripeSecretKey", "key sk_live_4eC39HqLyjWDarjt", "key " + M},
        RedactCase{"stripePublishableTestKey", "pk_test_TYooMQauvdEDq5", M},
        RedactCase{"stripeRestrictedKey", "rk_live_abcdefgh", M},
        RedactCase{"stripeKeyTooShort", "sk_live_abc", "sk_live_abc"},
        RedactCase{"stripeWebhookSecret", "whsec_abcdefgh1", M},
        RedactCase{"gitHubClassicToken", "use ghp_abcdefghijklmnopqrst", "use " + M},
        RedactCase{"gitHubRefreshToken", "ghr_ABCDEFGHIJKLMNOPQRST", M},
        RedactCase{"gitHubTokenTooShort", "ghp_abcdefghijklmnopqrs", "ghp_abcdefghijklmnopqrs"},
        RedactCase{"gitHubFineGrainedToken", "github_pat_11ABCDEFG_abcdefghijk", M},
        RedactCase{"slackBotToken", "xoxb-1234567890-abc", M},
        RedactCase{"slackUnknownKind", "xoxz-abcdefghijk", "xoxz-abcdefghijk"},
        RedactCase{"awsAccessKeyId", "aws AKIAIOSFODNN7EXAMPLE now", "aws " + M + " now"},
        RedactCase{"awsKeyIdInsideWord", "xAKIAIOSFODNN7EXAMPLE", "xAKIAIOSFODNN7EXAMPLE"},
        RedactCase{"googleApiKey", "AIzaSyAbcdefghijklmnopqrstuvwxyzABCD", M},
        RedactCase{"jwtIsOneRange", "jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0In0.sig_1234", "jwt " + M},
        RedactCase{"jwtWithoutSecondSegment", "eyJhbGciOiJI.", "eyJhbGciOiJI."},
        RedactCase{"supabaseSecretKey", "sb_secret_abcdefghij", M},
        RedactCase{"supabasePublishableKey", "sb_publishable_abc-def_ghi", M},
        RedactCase{"prefixedCustomerId", "customer cus_ABCdef12", "customer " + M},
        RedactCase{"prefixedUserId", "user_abcdefgh and usr_abcdefgh", M + " and " + M},
        RedactCase{"prefixedIdTooShort", "cus_abc", "cus_abc"},
        RedactCase{"uuid", "id 123e4567-e89b-12d3-a456-426614174000.", "id " + M + "."},
        RedactCase{"ipv4", "host 192.168.1.20 up", "host " + M + " up"},
        RedactCase{"notIpv4", "version 1.2.3", "version 1.2.3"},
        RedactCase{"bearerHeader", "Authorization: Bearer abcdefghijklmnop", "Authorization: " + M},
        RedactCase{"bearerAlone", "send bearer abcdefghijklmnop", "send " + M},
        RedactCase{"bearerTooShort", "the bearer of news", "the bearer of news"},
        RedactCase{"passwordValue", "password: hunter2 is here", "password: " + M},
        RedactCase{"keyValueWithEquals", "API_KEY=abc def", "API_KEY=" + M},
        RedactCase{"keyValueNeedsSeparator", "the key to success", "the key to success"},
        RedactCase{"phoneNumber", "call +1 (555) 010-9999", "call " + M},
        RedactCase{"dateIsNotPhone", "on 2024-01-15", "on 2024-01-15"},
        RedactCase{"dateAndTime", "2024-01-15 10:30", M + ":30"},
        RedactCase{"tooManyDigitsForPhone", "12345678901234567890", "12345678901234567890"},
        RedactCase{"phoneAfterLetter", "x1234567890", "x1234567890"},
        RedactCase{"longMixedRun", "abcd1234efgh5678ijkl", M},
        RedactCase{"longRunWithoutDigits", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        RedactCase{"longRunWithThreeDigits", "abc1def2ghi3jklmnopqrstuv", "abc1def2ghi3jklmnopqrstuv"},
        RedactCase{"cyrillicLookalikeInAwsKey", "aws \u0410KIAIOSFODNN7EXAMPLE", "aws " + M},
        RedactCase{"bulletsAsDots", "host 10\u20220\u20220\u20221", "host " + M},
        RedactCase{"anoTeleiaIsAMiddleDot", "host 10\u03870\u03870\u03871", "host " + M},
        RedactCase{"accentedLookalikeIsNoLetter", "a@b.cd\u0430\u0301 x", M + "\u0430\u0301 x"},
        RedactCase{"prependedLookalikeIsNoLetter", "\u0600\u0430abcd1234efgh5678ijkl", "\u0600\u0430" + M},
        RedactCase{"emailSplittingACharacter", "x@example.com\u0301", "x@example.com\u0301"},
        RedactCase{"threeLines", "password: a\nplain\nmail x@y.io", "password: " + M + "\nplain\nmail " + M},
        RedactCase{"emptyLinesKept", "\n\nid: 7\n", "\n\nid: " + M + "\n"},
        RedactCase{"invalidBytesKept", "\xff\xfe password: x\0y"s, "\xff\xfe password: "s + M},
        RedactCase{"nulBeforeEmail", std::string("\0a@b.io", 7), std::string("\0", 1) + M}),
    [](const testing::TestParamInfo<RedactCase>& info) { return std::string(info.param.name); });

TEST(SensitiveTextTest, RangesAreOffsetsOfTheCallersText) {
    const struct {
        std::string text;
        std::vector<Range> expected;
    } cases[] = {
        {"", {}},
        {"\u0410KIAIOSFODNN7EXAMPLE", {{0, 21}}},  // two-byte Cyrillic capital A
        {"\u00e9 a@b.io \u00e9", {{3, 9}}},
        {"\xff a@b.io", {{2, 8}}},
        {"1.1.1.1 2.2.2.2", {{0, 7}, {8, 15}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sensitiveRanges(c.text), c.expected) << c.text;
    }
}

TEST(SensitiveTextTest, MergesOverlappingAndTouchingRanges) {
    const struct {
        std::vector<Range> input;
        std::vector<Range> expected;
    } cases[] = {
        {{}, {}},
        {{{5, 8}, {0, 5}}, {{0, 8}}},
        {{{0, 4}, {2, 3}}, {{0, 4}}},
        {{{0, 4}, {2, 9}, {10, 12}}, {{0, 9}, {10, 12}}},
        {{{3, 4}, {0, 1}}, {{0, 1}, {3, 4}}},
    };
    for (const auto& c : cases) EXPECT_EQ(mergeRanges(c.input), c.expected);
}

TEST(SensitiveTextTest, FoldingKeepsOneCharacterForOne) {
    const FoldedText folded("\u0410\u0432\u2014\uFF3Fx\u00D7\xff");
    EXPECT_EQ(folded.text(), u"Ab-_xx\uFFFD");
    const std::vector<std::pair<std::size_t, std::size_t>> offsets = {{0, 0},  {1, 2},  {2, 4},  {3, 7},
                                                                      {4, 10}, {5, 11}, {6, 13}, {7, 14}};
    for (const auto& [foldedOffset, original] : offsets) {
        EXPECT_EQ(folded.originalOffset(foldedOffset), original) << foldedOffset;
    }
}

TEST(SensitiveTextTest, RecognisesSecretLabels) {
    const struct {
        std::string label;
        bool expected;
    } cases[] = {
        {"API_KEY", true},
        {"  STRIPE_SECRET_KEY\t", true},
        {"\u0391PI_KEY", true},  // Greek capital Alpha
        {"Client ID", true},
        {"webhook secret", true},
        {"Password", true},
        {"anon_key", true},
        {"DATABASE", false},
        {"Meeting notes", false},
        {"", false},
        {"   ", false},
        {"my api key is here now", false},           // six words
        {"api key " + std::string(41, 'x'), false},  // 49 characters
        {"api key " + std::string(40, 'x'), true},   // 48 characters
        {"api key " + std::string(39, ' ') + "x", true},
        {"keystone", false},
        {"\xff\xfe", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSecretLabel(c.label), c.expected) << '"' << c.label << '"';
    }
}

TEST(SensitiveTextTest, MasksEachOfManyShortLines) {
    std::string text;
    std::string expected;
    for (int i = 0; i < 100000; ++i) {
        text += i % 2 == 0 ? "id: 7\n" : "plain\n";
        expected += i % 2 == 0 ? "id: " + M + "\n" : "plain\n";
    }
    EXPECT_EQ(redact(text), expected);
}

// The image redactor works off the main thread while the palette masks text
// on it; the shared patterns are built by whichever call comes first.
TEST(SensitiveTextTest, GivesTheSameAnswersOnSeveralThreads) {
    const std::string text =
        "password: x\nmail jane@example.com, call +1 (555) 010-9999, AKIAIOSFODNN7EXAMPLE";
    const std::string expected = "password: " + M + "\nmail " + M + ", call " + M + ", " + M;
    std::vector<std::string> answers(4);
    std::vector<std::thread> threads;
    for (std::string& answer : answers) {
        threads.emplace_back([&text, &answer] {
            for (int i = 0; i < 20; ++i) answer = redact(text) + (isSecretLabel("API_KEY") ? "" : "!");
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::string& answer : answers) EXPECT_EQ(answer, expected);
}

}  // namespace
}  // namespace marrowdeck::SensitiveText
