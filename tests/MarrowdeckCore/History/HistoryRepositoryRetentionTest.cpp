#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/HistoryRepository.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

class HistoryRepositoryRetentionTest : public testing::Test {
protected:
    // An unprotected item last used `ago` before the base instant.
    ClipboardItem add(const std::string& name, std::chrono::milliseconds ago, bool image = false,
                      std::function<void(ClipboardItem&)> change = {}) {
        auto item = image ? imageItem(name, at(-ago)) : textItem(name, at(-ago));
        item.createdAt = at(-std::chrono::days{365});
        if (change) change(item);
        repository.recordItem(item);
        return item;
    }

    std::vector<std::string> remaining() {
        std::vector<std::string> names;
        for (const auto& item : repository.searchText("", SearchScope::all(), 1000))
            names.push_back(item.preview);
        return names;
    }

    std::shared_ptr<HistoryDatabase> database = memoryDatabase();
    HistoryRepository repository{database};
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(HistoryRepositoryRetentionTest, NoLimitsRemoveNothing) {
    add("old", std::chrono::days{1000});
    EXPECT_TRUE(repository.applyRetention(RetentionPolicy{}, at()).empty());
    EXPECT_EQ(repository.itemCount(), 1);
}

TEST_F(HistoryRepositoryRetentionTest, TheAgeRuleRemovesItemsUnusedForLongerThanTheLimit) {
    add("used 23 hours ago", 23h);
    add("used exactly a day ago", 24h);
    add("used 25 hours ago", 25h);
    add("pinned and old", 1000h, false, [](ClipboardItem& i) { i.isPinned = true; });
    repository.applyRetention(RetentionPolicy{86400.0, std::nullopt}, at());
    EXPECT_EQ(remaining(), (Names{"used 23 hours ago", "used exactly a day ago", "pinned and old"}));
}

TEST_F(HistoryRepositoryRetentionTest, TheCountRuleKeepsTheNewestUnprotectedItems) {
    const auto folder = repository.createFolder("Keep");
    for (int i = 1; i <= 5; ++i) add("item " + std::to_string(i), std::chrono::hours(i));
    add("pinned", 100h, false, [](ClipboardItem& i) { i.isPinned = true; });
    add("filed", 200h, false, [&](ClipboardItem& i) { i.folderID = folder.id; });
    repository.applyRetention(RetentionPolicy{std::nullopt, 3}, at());
    EXPECT_EQ(remaining(), (Names{"item 1", "item 2", "item 3", "pinned", "filed"}));
    EXPECT_TRUE(repository.applyRetention(RetentionPolicy{std::nullopt, 10}, at()).empty());
}

TEST_F(HistoryRepositoryRetentionTest, AnImageRemovedByBothRulesNamesItsFilesTwice) {
    add("new image", 1h, true);
    add("old image", 48h, true);
    add("old text", 47h);
    const auto files = repository.applyRetention(RetentionPolicy{86400.0, 1}, at());
    EXPECT_EQ(files, (Names{"old image.png", "old image-thumb.png", "old image.png", "old image-thumb.png"}));
    EXPECT_EQ(remaining(), (Names{"new image"}));
}

TEST_F(HistoryRepositoryRetentionTest, ItemsOfADeletedFolderBecomeSubjectToPruning) {
    const auto folder = repository.createFolder("Temporary");
    add("filed and old", 1000h, false, [&](ClipboardItem& i) { i.folderID = folder.id; });
    repository.applyRetention(RetentionPolicy{86400.0, std::nullopt}, at());
    EXPECT_EQ(repository.itemCount(), 1);
    repository.deleteFolder(folder.id);
    repository.applyRetention(RetentionPolicy{86400.0, std::nullopt}, at());
    EXPECT_EQ(repository.itemCount(), 0);
}

TEST_F(HistoryRepositoryRetentionTest, AStandardPolicyIsThirtyDaysAndFiveThousandItems) {
    EXPECT_EQ(RetentionPolicy::standard(), (RetentionPolicy{2'592'000.0, 5'000}));
}

TEST_F(HistoryRepositoryRetentionTest, AgeLimitsBeyondTheClocksRangeRemoveNothingAndNeverOverflow) {
    add("ancient", std::chrono::days{365 * 200});
    for (const double age :
         {1e12, 1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(repository.applyRetention(RetentionPolicy{age, std::nullopt}, at()).empty()) << age;
    }
    EXPECT_EQ(repository.itemCount(), 1);
}
