/*
 * Covers how saved items are named, classified, cleaned up and shown. Kind detection is tried on
 * ordinary texts and on texts of millions of bytes, where the answer may hang on the last
 * character. The remaining tests build items through one helper and check what the SavedItem
 * constructor makes of its arguments and which lines it then displays.
 */
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/SavedItem.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

// Passes its arguments on unchanged, so any trimming or dropping seen in a test was done by the
// SavedItem constructor. The id, creation date and use count are fixed because no test here
// depends on them.
SavedItem saved(SavedKind kind, std::string title, std::optional<std::string> value,
                std::optional<std::string> username = std::nullopt) {
    return SavedItem("ID", kind, std::move(title), std::move(value), std::move(username), at(), std::nullopt,
                     0);
}

const std::string mask = "••••••••";

}  // namespace

TEST(SavedItemTest, KindsHaveTheirNames) {
    EXPECT_EQ(rawValue(SavedKind::credential), "credential");
    EXPECT_EQ(label(SavedKind::email), "Email");
    EXPECT_EQ(sectionTitle(SavedKind::link), "Links");
    EXPECT_EQ(symbolName(SavedKind::snippet), "text.quote");
    // Going through allSavedKinds checks that each kind listed there can be read back from its own
    // raw value.
    for (const auto kind : allSavedKinds) EXPECT_EQ(savedKindFromRawValue(rawValue(kind)), kind);
    EXPECT_FALSE(savedKindFromRawValue("password").has_value());
}

TEST(SavedItemTest, DetectingTheKindOfAText) {
    // The first text has white space around the address, which must not change the answer, while a
    // space inside, as in "two words.com", rules out a link. "password123" has no dot and so is no
    // domain.
    const std::vector<std::pair<std::string, SavedKind>> cases{
        {"  jane.doe+tag@example.co.uk \n", SavedKind::email},
        {"JANE@EXAMPLE.COM", SavedKind::email},
        {"https://example.com/path", SavedKind::link},
        {"example.com", SavedKind::link},
        {"WWW.EXAMPLE.ORG/a/b?c=d", SavedKind::link},
        {"sub-domain.example-site.io", SavedKind::link},
        {"word", SavedKind::snippet},
        {"two words.com", SavedKind::snippet},
        {"", SavedKind::snippet},
        {"password123", SavedKind::snippet},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(detectSavedKind(text), kind) << text;
}

TEST(SavedItemTest, DetectingTheKindOfAVeryLongText) {
    // Long runs once drove the backtracking patterns past their stack.
    constexpr std::size_t run = 2'000'000;
    // Builds "a.b.b.b…" with a million dots, 2,000,001 bytes in all, to strain the repeated label
    // part of the domain pattern. Its last label is a single letter, too short to end an email
    // address, so the email case below appends "cc" to make it "bcc".
    std::string labels = "a";
    for (std::size_t i = 0; i < run / 2; ++i) labels += ".b";
    const std::vector<std::pair<std::string, SavedKind>> cases{
        {"example.com/" + std::string(200'000, 'x'), SavedKind::link},
        {"example.com/" + std::string(run, 'x'), SavedKind::link},
        {"example.com/" + std::string(run, 'x') + " y", SavedKind::snippet},
        {labels, SavedKind::link},
        {labels + "/", SavedKind::link},
        {std::string(run, 'x') + ".com", SavedKind::link},
        {"a@b." + std::string(run, 'c'), SavedKind::email},
        {"a@b." + std::string(run, 'c') + "1", SavedKind::snippet},
        {std::string(run, 'a') + "@b.cc", SavedKind::email},
        {"a@" + labels + "cc", SavedKind::email},
        {std::string(run, 'a'), SavedKind::snippet},
    };
    for (const auto& [text, kind] : cases) {
        // Prints just the first 40 bytes and the size, since a failure would otherwise write
        // megabytes to the log.
        EXPECT_EQ(detectSavedKind(text), kind) << text.substr(0, 40) << "... (" << text.size() << " bytes)";
    }
}

TEST(SavedItemTest, CreatingNormalisesTitleUserNameAndCredentialValue) {
    // A credential must not keep its secret in the record: "secret" is dropped, and a user name of
    // nothing but spaces becomes absent rather than empty.
    const auto credential = saved(SavedKind::credential, " \n Bank \n", "secret", "   ");
    EXPECT_EQ(credential.title, "Bank");
    EXPECT_EQ(credential.value, std::nullopt);
    EXPECT_EQ(credential.username, std::nullopt);
    // A snippet's value is the text to be pasted, so its spaces stay, although the user name is
    // still trimmed.
    const auto snippet = saved(SavedKind::snippet, "t", "  spaced  ", " me ");
    EXPECT_EQ(snippet.value, "  spaced  ");
    EXPECT_EQ(snippet.username, "me");
}

TEST(SavedItemTest, DisplayLines) {
    struct Case {
        SavedItem item;
        std::string title;
        std::string subtitle;
    };
    // An empty title falls back to the user name and then to the kind's label for a credential,
    // and to the first non-blank line of the value for a snippet, with runs of spaces joined. An
    // email with neither title nor value keeps an empty title. Of 300 characters, 240 are shown,
    // followed by an ellipsis.
    const std::vector<Case> cases{
        {saved(SavedKind::credential, "", std::nullopt), "Credential", mask},
        {saved(SavedKind::credential, "", std::nullopt, "jane"), "jane", "jane · " + mask},
        {saved(SavedKind::credential, "Bank", std::nullopt, "jane"), "Bank", "jane · " + mask},
        {saved(SavedKind::snippet, "", "\n first   line \nsecond"), "first line", "Snippet"},
        {saved(SavedKind::link, "Docs", "https://example.com\nmore"), "Docs", "https://example.com"},
        {saved(SavedKind::email, "", std::nullopt), "", "Email"},
        {saved(SavedKind::snippet, "", std::string(300, 'x')), std::string(240, 'x') + "…", "Snippet"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.item.displayTitle(), c.title);
        EXPECT_EQ(c.item.subtitle(), c.subtitle);
    }
}
