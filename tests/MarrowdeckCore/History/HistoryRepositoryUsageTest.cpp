/*
 * Checks the figures the repository derives from use: the most used items, texts worth saving,
 * overall totals and the image files still named by items. The fixture builds up uses through the
 * same calls as real use, recordItem for a copy and markItemUsed for a paste. The ranked lists are
 * then compared as pairs of preview and use count.
 */
#include <gtest/gtest.h>

#include <limits>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/HistoryRepository.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

class HistoryRepositoryUsageTest : public testing::Test {
protected:
    // An item recorded `copies` times and pasted `pastes` times, last used
    // at `when`.
    ClipboardItem add(const std::string& text, int copies, int pastes, Date when = at(),
                      std::function<void(ClipboardItem&)> change = {}) {
        auto item = textItem(text, when);
        if (change) change(item);
        // Recording the same item again adds a use to the stored one. At least one copy is needed,
        // or the pastes below would have no item to count on.
        for (int i = 0; i < copies; ++i) repository.recordItem(item);
        for (int i = 0; i < pastes; ++i) repository.markItemUsed(item.id, when);
        return item;
    }

    // Keeps the preview rather than the full text, so a long text shows up shortened in the
    // expected lists.
    static std::vector<std::pair<std::string, std::int64_t>> pairs(
        const std::vector<HistoryRepository::UsedItem>& used) {
        std::vector<std::pair<std::string, std::int64_t>> result;
        for (const auto& entry : used) {
            EXPECT_EQ(entry.id(), entry.item.id);
            result.emplace_back(entry.item.preview, entry.uses);
        }
        return result;
    }

    std::shared_ptr<HistoryDatabase> database = memoryDatabase();
    HistoryRepository repository{database};
};

using Pairs = std::vector<std::pair<std::string, std::int64_t>>;

}  // namespace

TEST_F(HistoryRepositoryUsageTest, MostUsedItemsNeedTwoUsesInThePeriod) {
    add("copied once", 1, 0);
    add("copied twice", 2, 0, at(1h));
    add("copied and pasted", 1, 1, at(2h));
    add("busy", 3, 2, at(-1h));
    add("busy but old", 5, 5, at(-100h));
    // Copies and pastes add up, so "busy" has 3 + 2 = 5. The tie at 2 is settled by the later use.
    // "busy but old" has 10 uses but was last used before the period began.
    EXPECT_EQ(pairs(repository.mostUsedItems(at(-2h), 6)),
              (Pairs{{"busy", 5}, {"copied and pasted", 2}, {"copied twice", 2}}));
    EXPECT_EQ(pairs(repository.mostUsedItems(at(-2h), 1)), (Pairs{{"busy", 5}}));
    EXPECT_TRUE(repository.mostUsedItems(at(100h), 6).empty());
}

TEST_F(HistoryRepositoryUsageTest, WorthSavingLeavesOutProtectedImagesLongAndSavedTexts) {
    const auto folder = repository.createFolder("F");
    add("good one", 5, 0, at(1h));
    add("good two", 6, 0);
    add("pinned", 9, 0, at(), [](ClipboardItem& i) { i.isPinned = true; });
    add("filed", 9, 0, at(), [&](ClipboardItem& i) { i.folderID = folder.id; });
    // One character over the longest text still suggested; the 500 characters on the next line are
    // just within it.
    add(std::string(501, 'l'), 9, 0);
    add(std::string(500, 'k'), 7, 0);
    // Equals the saved value once the surrounding whitespace is trimmed, so it must be left out
    // despite its 9 uses.
    add(" already saved\n", 9, 0);
    add("rare", 4, 0);
    auto image = imageItem("image", at());
    for (int i = 0; i < 9; ++i) repository.recordItem(image);
    repository.addSavedItem(
        SavedItem("S", SavedKind::snippet, "", "already saved", std::nullopt, at(), {}, 0));

    // The long text appears as its 240-character preview. Use count decides the order, so "good
    // one" comes last although it was used most recently.
    EXPECT_EQ(pairs(repository.worthSavingItems(5, {}, 10)),
              (Pairs{{std::string(240, 'k') + "", 7}, {"good two", 6}, {"good one", 5}}));
}

TEST_F(HistoryRepositoryUsageTest, WorthSavingStillFillsTheCountAfterLeavingIDsOut) {
    std::vector<ClipboardItem> items;
    for (int i = 0; i < 5; ++i) items.push_back(add("text " + std::to_string(i), 10 - i, 0));
    // The use counts are 10, 9, 8, 7 and 6. Cutting to three before removing the two ids would
    // leave only "text 1".
    EXPECT_EQ(pairs(repository.worthSavingItems(5, {items[0].id, items[2].id}, 3)),
              (Pairs{{"text 1", 9}, {"text 3", 7}, {"text 4", 6}}));
    // Adding the number of left-out ids to the largest limit would overflow, yet the other four
    // items must still come back.
    EXPECT_EQ(repository.worthSavingItems(5, {items[0].id}, std::numeric_limits<std::int64_t>::max()).size(),
              4u);
}

TEST_F(HistoryRepositoryUsageTest, SavedValuesWithSurroundingSpaceMatchNoTrimmedText) {
    add("value", 6, 0);
    repository.addSavedItem(SavedItem("S", SavedKind::snippet, "", " value ", std::nullopt, at(), {}, 0));
    // Only the history text is trimmed, not the saved value. " value " therefore differs from
    // "value", and the item is still suggested.
    EXPECT_EQ(repository.worthSavingItems(5, {}, 3).size(), 1u);
}

TEST_F(HistoryRepositoryUsageTest, TotalsCountPastesScreenshotsAndSavedUses) {
    EXPECT_EQ(repository.usageTotals(), HistoryRepository::UsageTotals{});
    add("pasted", 3, 2);
    repository.recordItem(imageItem("screenshot"));
    auto download = imageItem("download");
    download.source = ItemSource::download;
    repository.recordItem(download);
    const auto saved =
        repository.addSavedItem(SavedItem("S", SavedKind::snippet, "", "v", std::nullopt, at(), {}, 0));
    repository.markSavedItemUsed(saved.id, at());
    // Two pastes, one screenshot and one saved-item use. The three copies of "pasted" do not count
    // as pastes, and the download is not a screenshot.
    EXPECT_EQ(repository.usageTotals(), (HistoryRepository::UsageTotals{2, 1, 1}));
}

TEST_F(HistoryRepositoryUsageTest, ImageFilesListsEachNamedFileOnce) {
    repository.recordItem(imageItem("a"));
    auto sameFile = imageItem("b");
    sameFile.imageFile = "a.png";
    sameFile.thumbFile.reset();
    repository.recordItem(sameFile);
    add("text", 1, 0);
    // Two items share "a.png", which appears once. The missing thumbnail and the text item add no
    // entry.
    EXPECT_EQ(repository.imageFiles(), (std::set<std::string>{"a.png", "a-thumb.png"}));
    EXPECT_EQ(repository.itemCount(), 3);
}
