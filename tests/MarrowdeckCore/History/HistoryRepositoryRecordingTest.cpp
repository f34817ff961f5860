/*
 * Exercises how clipboard items are recorded, refreshed, edited and deleted in an in-memory
 * history database. Recording unknown content inserts a row, while recording known content bumps
 * the stored row, which keeps its own ID. The tests compare the item a call returns with the one
 * read back by ID, so the result and the table must agree. Deleting and clearing return the names
 * of the image files that belonged to the removed rows.
 */
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/History/HistoryRepository.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

class HistoryRepositoryRecordingTest : public testing::Test {
protected:
    // Reads the column straight from the table. It counts how often content was copied, which is
    // separate from `useCount`, raised by marking an item used.
    std::int64_t copyCount(const std::string& id) {
        return queryInteger(*database, "SELECT copyCount FROM item WHERE id = ?", {id});
    }
    std::int64_t rows() { return repository.itemCount(); }

    std::shared_ptr<HistoryDatabase> database = memoryDatabase();
    // Has neither scheduler nor clock of its own: these tests pass their dates in, and none
    // observes changes.
    HistoryRepository repository{database};
};

}  // namespace

TEST_F(HistoryRepositoryRecordingTest, RecordingNewContentInsertsItAsGiven) {
    auto item = textItem("hello");
    item.sourceAppName = "Editor";
    item.ocrText = "seen";
    const auto result = repository.recordItem(item);
    EXPECT_EQ(result, RecordResult::inserted(item));
    EXPECT_EQ(result.item, item);
    EXPECT_EQ(repository.item(item.id), item);
    EXPECT_EQ(copyCount(item.id), 1);
}

TEST_F(HistoryRepositoryRecordingTest, RecordingTheSameContentAgainBumpsTheStoredRow) {
    // The stored row gets a pin and a use count of 4, and the second copy a different preview and
    // its own ID, so anything wrongly taken from the new copy would show.
    auto first = textItem("same", at());
    first.isPinned = true;
    first.folderID.reset();
    first.useCount = 4;
    repository.recordItem(first);

    auto second = textItem("same", at(5min));
    second.preview = "different preview";
    const auto result = repository.recordItem(second);

    auto expected = first;
    // The date is the one item field that moves. The ID, pin, use count and preview stay those of
    // the first copy, and `copyCount` goes from 1 to 2.
    expected.lastUsedAt = at(5min);
    EXPECT_EQ(result, RecordResult::bumped(expected));
    EXPECT_EQ(result.item, expected);
    EXPECT_EQ(repository.item(first.id), expected);
    EXPECT_EQ(copyCount(first.id), 2);
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(repository.item(second.id).has_value());
}

TEST_F(HistoryRepositoryRecordingTest, ABumpFillsInTheSourceOnlyWhenTheStoredRowHasNoApplication) {
    // Bundle and application name are replaced as a pair, and the stored application name alone
    // decides. In the second case no name is stored, so "com.old" gives way to the new copy's
    // empty bundle. In the third, "Old" is stored, so "com.new" is ignored although the stored
    // bundle is empty.
    struct Case {
        const char* name;
        std::optional<std::string> storedBundle, storedApp, newBundle, newApp, wantBundle, wantApp;
    };
    const std::vector<Case> cases{
        {"no stored app", std::nullopt, std::nullopt, "com.new", "New", "com.new", "New"},
        {"stored bundle without app", "com.old", std::nullopt, std::nullopt, "New", std::nullopt, "New"},
        {"stored app wins", std::nullopt, "Old", "com.new", "New", std::nullopt, "Old"},
    };
    for (const auto& c : cases) {
        // The case name serves as the text, which gives each case a row of its own.
        auto first = textItem(c.name);
        first.sourceBundleID = c.storedBundle;
        first.sourceAppName = c.storedApp;
        repository.recordItem(first);
        auto again = textItem(c.name, at(1s));
        again.sourceBundleID = c.newBundle;
        again.sourceAppName = c.newApp;
        const auto stored = repository.recordItem(again).item;
        EXPECT_EQ(stored.sourceBundleID, c.wantBundle) << c.name;
        EXPECT_EQ(stored.sourceAppName, c.wantApp) << c.name;
        EXPECT_EQ(repository.item(first.id), stored) << c.name;
    }
}

TEST_F(HistoryRepositoryRecordingTest, ATwoMegabyteTextRecordsAndReadsBack) {
    std::string big(2'000'000, 'a');
    // Puts a newline at every 97th byte, so the comparison covers line breaks along the whole
    // length.
    for (std::size_t i = 0; i < big.size(); i += 97) big[i] = '\n';
    const auto item = textItem(big);
    repository.recordItem(item);
    EXPECT_EQ(repository.item(item.id)->text, big);
}

TEST_F(HistoryRepositoryRecordingTest, AnIDThatIsAlreadyStoredIsAConstraintError) {
    auto first = textItem("one");
    repository.recordItem(first);
    auto clash = textItem("two");
    // The text is new, so this is not a bump; the insert meets the taken ID and fails, leaving the
    // first row alone.
    clash.id = first.id;
    EXPECT_THROW(repository.recordItem(clash), DatabaseError);
    EXPECT_EQ(rows(), 1);
}

TEST_F(HistoryRepositoryRecordingTest, TouchRefreshesOnlyTheDate) {
    const auto item = textItem("touched");
    repository.recordItem(item);
    // Finds the row by content hash rather than by ID. Unlike recording again, it leaves
    // `copyCount` at 1, and an unknown hash gives an empty result instead of a new row.
    const auto touched = repository.touchItem(item.contentHash, at(1h));
    ASSERT_TRUE(touched.has_value());
    auto expected = item;
    expected.lastUsedAt = at(1h);
    EXPECT_EQ(*touched, expected);
    EXPECT_EQ(repository.item(item.id), expected);
    EXPECT_EQ(copyCount(item.id), 1);
    EXPECT_FALSE(repository.touchItem("t:unknown", at(2h)).has_value());
}

TEST_F(HistoryRepositoryRecordingTest, MarkingUsedCountsAndDates) {
    const auto item = textItem("used");
    repository.recordItem(item);
    repository.markItemUsed(item.id, at(1h));
    repository.markItemUsed(item.id, at(2h));
    const auto stored = repository.item(item.id);
    EXPECT_EQ(stored->useCount, 2);
    EXPECT_EQ(stored->lastUsedAt, at(2h));
    EXPECT_EQ(copyCount(item.id), 1);
}

TEST_F(HistoryRepositoryRecordingTest, SingleColumnUpdatesChangeTheirColumn) {
    const auto item = textItem("updated");
    repository.recordItem(item);
    const auto folder = repository.createFolder("Work");

    repository.setPinned(item.id, true);
    repository.setFolder(item.id, folder.id);
    repository.setOCRText(item.id, "recognised");
    // Read after all three updates, so one that overwrote another's column would show here.
    auto stored = *repository.item(item.id);
    EXPECT_TRUE(stored.isPinned);
    EXPECT_EQ(stored.folderID, folder.id);
    EXPECT_EQ(stored.ocrText, "recognised");

    repository.setPinned(item.id, false);
    repository.setFolder(item.id, std::nullopt);
    repository.setOCRText(item.id, std::nullopt);
    // Undoing the three changes must give back exactly the recorded item, which also shows that an
    // empty folder or text is stored as none.
    EXPECT_EQ(repository.item(item.id), item);
}

TEST_F(HistoryRepositoryRecordingTest, UpdatesOfUnknownIDsAreNoOps) {
    const auto item = textItem("kept");
    repository.recordItem(item);
    EXPECT_NO_THROW({
        repository.markItemUsed("NO-SUCH-ID", at());
        repository.setPinned("NO-SUCH-ID", true);
        repository.setFolder("NO-SUCH-ID", std::nullopt);
        repository.setOCRText("NO-SUCH-ID", "x");
        repository.renameItemFile("NO-SUCH-ID", "x");
    });
    EXPECT_EQ(repository.item(item.id), item);
    EXPECT_FALSE(repository.item("NO-SUCH-ID").has_value());
}

TEST_F(HistoryRepositoryRecordingTest, RenamingTheFileTrimsCutsAndClears) {
    const auto item = imageItem("shot");
    repository.recordItem(item);
    const std::string emoji =
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB";  // one character, several scalars
    // The limit of 200 counts visible characters. One of these emoji is 11 bytes and three
    // scalars, so 210 of them are 2310 bytes and the 200 kept are 2200; a cut by bytes or scalars
    // would leave fewer.
    std::string manyEmoji;
    for (int i = 0; i < 210; ++i) manyEmoji += emoji;
    std::string twoHundredEmoji;
    for (int i = 0; i < 200; ++i) twoHundredEmoji += emoji;

    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> stored;
    };
    // Spaces inside a name stay, and 250 letters become 200. The name with NUL bytes passes its
    // length of 4, since a plain literal would end at the first NUL; with nothing but blanks and
    // NULs in it, it counts as empty.
    const std::vector<Case> cases{
        {"  Team Chat – general.png \n", "Team Chat – general.png"},
        {std::string(250, 'n'), std::string(200, 'n')},
        {manyEmoji, twoHundredEmoji},
        {"   ", std::nullopt},
        {std::string(" \0\0 ", 4), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The cases rename the same row in turn, so the blank name has to clear the 200 emoji left
        // by the case before it.
        repository.renameItemFile(item.id, c.name);
        EXPECT_EQ(repository.item(item.id)->originalFileName, c.stored);
    }
}

TEST_F(HistoryRepositoryRecordingTest, DeletingItemsReturnsTheirFiles) {
    const auto first = imageItem("first");
    const auto second = imageItem("second");
    const auto text = textItem("text");
    for (const auto& item : {first, second, text}) repository.recordItem(item);

    EXPECT_TRUE(repository.deleteItems({}).empty());
    // An image gives its file and then its thumbnail, a text gives nothing, and the unknown ID is
    // passed over.
    auto files = repository.deleteItems({first.id, text.id, "NO-SUCH-ID"});
    EXPECT_EQ(files, (std::vector<std::string>{"first.png", "first-thumb.png"}));
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(repository.item(second.id).has_value());
}

TEST_F(HistoryRepositoryRecordingTest, DeletingThousandsOfItemsAtOnceNamesEachFileOnce) {
    const auto image = imageItem("listed twice");
    repository.recordItem(image);
    std::vector<std::string> ids{image.id};
    for (int i = 0; i < 1200; ++i) {
        auto item = textItem("bulk " + std::to_string(i));
        ids.push_back(item.id);
        repository.recordItem(item);
    }
    // The image's ID stands first and last in a list of 1202, yet its two files must be named
    // once.
    ids.push_back(image.id);
    EXPECT_EQ(repository.deleteItems(ids),
              (std::vector<std::string>{"listed twice.png", "listed twice-thumb.png"}));
    EXPECT_EQ(rows(), 0);
}

TEST_F(HistoryRepositoryRecordingTest, ClearingKeepsProtectedItemsOnlyWhenAsked) {
    const auto folder = repository.createFolder("Keep");
    auto pinned = imageItem("pinned");
    pinned.isPinned = true;
    auto filed = imageItem("filed");
    filed.folderID = folder.id;
    const auto loose = imageItem("loose");
    const auto text = textItem("text");
    for (const auto& item : {pinned, filed, loose, text}) repository.recordItem(item);

    // Pinned and filed items count as protected, so `loose` and `text` go and two rows stay.
    EXPECT_EQ(repository.clearHistory(true), (std::vector<std::string>{"loose.png", "loose-thumb.png"}));
    EXPECT_EQ(rows(), 2);
    auto files = repository.clearHistory(false);
    // Sorting takes the order of the rows out of the comparison. "-" sorts before ".", which puts
    // each thumbnail ahead of its file.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{"filed-thumb.png", "filed.png", "pinned-thumb.png", "pinned.png"}));
    EXPECT_EQ(rows(), 0);
    // Even a full clear leaves the folder itself in place.
    EXPECT_EQ(repository.folderSummaries().size(), 1u);
}
