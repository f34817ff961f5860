/*
 * Edits the text of stored items and compares both the returned item and the stored row with what
 * is expected. The fixture gives each test its own database in memory, and its helper stores an
 * item and hands back the caller's copy as the baseline. The cases run from a plain rewrite,
 * through edits that must change nothing, to an edit that makes two rows equal and merges them.
 */
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/ContentHash.h"
#include "MarrowdeckCore/History/HistoryRepository.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

class HistoryRepositoryEditingTest : public testing::Test {
protected:
    // The change is applied before the item is stored, so pins, folders and use counts are part of
    // the first write. The returned item is the one built here, not a row read back.
    ClipboardItem record(const std::string& text, std::function<void(ClipboardItem&)> change = {}) {
        auto item = ClipboardItem::textItem(text, std::nullopt, "Editor", at());
        if (change) change(item);
        repository.recordItem(item);
        return item;
    }

    // Has to be declared before the repository, because members are initialised in this order and
    // the repository is built from it.
    std::shared_ptr<HistoryDatabase> database = memoryDatabase();
    HistoryRepository repository{database};
};

}  // namespace

TEST_F(HistoryRepositoryEditingTest, EditingRewritesTextPreviewTypeHashAndSize) {
    const auto item = record("old text");
    const auto edited = repository.editText(item.id, "\nhttps://example.com/new\n");
    ASSERT_TRUE(edited.has_value());
    // Starting from the original item pins down what an edit must leave alone, such as the id and
    // the times; only the five fields set below may differ.
    auto expected = item;
    expected.text = "\nhttps://example.com/new\n";
    expected.preview = "https://example.com/new";
    expected.contentType = ContentType::url;
    expected.contentHash = ContentHasher::textHash("https://example.com/new");
    // The size counts the text as stored: 23 bytes of address plus the two line breaks. Preview
    // and hash use the trimmed text, so the three values rest on different forms of the same
    // input.
    expected.byteSize = 25;
    EXPECT_EQ(*edited, expected);
    EXPECT_EQ(repository.item(item.id), expected);
}

TEST_F(HistoryRepositoryEditingTest, UnknownIDsAndImagesGiveNone) {
    EXPECT_FALSE(repository.editText("NO-SUCH-ID", "x").has_value());
    const auto image = imageItem("picture");
    repository.recordItem(image);
    EXPECT_FALSE(repository.editText(image.id, "text now").has_value());
    EXPECT_EQ(repository.item(image.id), image);
}

TEST_F(HistoryRepositoryEditingTest, TheSameTextUnderCanonicalEquivalenceWritesNothing) {
    const auto item = record("caf\xC3\xA9");  // precomposed é
    // Plants a preview that no edit would produce. Any rewrite of the row would compute the
    // preview afresh, so finding 'marker' afterwards proves that nothing was written.
    database->writer().write([&](const Connection& c) { c.execute("UPDATE item SET preview = 'marker'"); });
    const auto same = repository.editText(item.id, "cafe\xCC\x81");  // e + combining acute
    ASSERT_TRUE(same.has_value());
    // The stored bytes win: the caller gets the precomposed form back, not the decomposed one it
    // passed in.
    EXPECT_EQ(same->text, "caf\xC3\xA9");
    EXPECT_EQ(repository.item(item.id)->preview, "marker");
}

// The edited row survives with its id and absorbs the other one. It becomes pinned because the
// other was, the use counts add up as 2 + 3 = 5, and its own folder wins over the other's, which
// is taken only when it has none.
TEST_F(HistoryRepositoryEditingTest, EditingIntoAnotherRowsContentMergesThatRowIn) {
    const auto folderF = repository.createFolder("F");
    const auto folderG = repository.createFolder("G");
    struct Case {
        const char* name;
        std::optional<std::string> ownFolder;
        std::optional<std::string> wantFolder;
    };
    const std::vector<Case> cases{{"no own folder", std::nullopt, folderF.id},
                                  {"own folder kept", folderG.id, folderG.id}};
    for (const auto& c : cases) {
        // Empties the items of the previous case so that the count of 1 holds for each; the two
        // folders are still needed afterwards.
        repository.clearHistory(false);
        const auto edited = record(std::string("A ") + c.name, [&](ClipboardItem& i) {
            i.useCount = 2;
            i.folderID = c.ownFolder;
        });
        const auto other = record(std::string("B ") + c.name, [&](ClipboardItem& i) {
            i.isPinned = true;
            i.folderID = folderF.id;
            i.useCount = 3;
        });
        const auto result = repository.editText(edited.id, std::string("B ") + c.name);
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_TRUE(result->isPinned) << c.name;
        EXPECT_EQ(result->folderID, c.wantFolder) << c.name;
        EXPECT_EQ(result->useCount, 5) << c.name;
        EXPECT_EQ(result->id, edited.id);
        EXPECT_FALSE(repository.item(other.id).has_value()) << c.name;
        EXPECT_EQ(repository.itemCount(), 1);
    }
}

// The added line break changes the text and the size, 10 + 1 = 11 bytes, but not the hash. The row
// that already has this hash is the edited one itself, and it must not be taken for a second row
// to merge and delete.
TEST_F(HistoryRepositoryEditingTest, AChangeThatKeepsTheNormalisedContentDoesNotMerge) {
    const auto item = record("same words");
    const auto result = repository.editText(item.id, "same words\n");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, "same words\n");
    EXPECT_EQ(result->contentHash, item.contentHash);
    EXPECT_EQ(result->byteSize, 11);
    EXPECT_EQ(repository.itemCount(), 1);
}
