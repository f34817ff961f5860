/*
 * Runs folder creation, listing, renaming, deletion and reordering against an in-memory history
 * database. The fixture gives the repository a clock that reads `clockNow`, so a test moves time
 * by assigning that field before the next call. Results come back through `folderSummaries`, which
 * `listed` reduces to names and item counts in the order returned. Some tests write `sortIndex`
 * straight into the `folder` table to reach states that need no chain of calls.
 */
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/HistoryRepository.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

class HistoryRepositoryFoldersTest : public testing::Test {
protected:
    // Keeps the repository's order, so comparing with a whole list checks sorting as well as
    // counts.
    std::vector<std::pair<std::string, std::int64_t>> listed() {
        std::vector<std::pair<std::string, std::int64_t>> result;
        for (const auto& summary : repository.folderSummaries()) {
            EXPECT_EQ(summary.id(), summary.folder.id);
            result.emplace_back(summary.folder.name, summary.itemCount);
        }
        return result;
    }

    // Declared before `repository`: members are built in this order, and the repository is built
    // from `database`.
    Date clockNow = at();
    std::shared_ptr<HistoryDatabase> database = memoryDatabase();
    HistoryRepository repository{database, nullptr, [this] { return clockNow; }};
};

using Listed = std::vector<std::pair<std::string, std::int64_t>>;

}  // namespace

TEST_F(HistoryRepositoryFoldersTest, NewFoldersGetTheNextIndexTheClockAndATrimmedName) {
    const auto first = repository.createFolder("  Work \n");
    EXPECT_EQ(first.name, "Work");
    EXPECT_EQ(first.sortIndex, 0);
    EXPECT_EQ(first.createdAt, at());
    EXPECT_EQ(first.id.size(), 36u);

    // With one folder at index 4, the next must get 5: the highest index plus one, not the number
    // of folders, which would give 1.
    database->writer().write([&](const Connection& c) { c.execute("UPDATE folder SET sortIndex = 4"); });
    EXPECT_EQ(repository.createFolder("Next").sortIndex, 5);

    for (const auto& summary : repository.folderSummaries()) repository.deleteFolder(summary.folder.id);
    EXPECT_EQ(repository.createFolder("Again").sortIndex, 0);
    EXPECT_EQ(repository.createFolder("").name, "");
}

TEST_F(HistoryRepositoryFoldersTest, SummariesCountItemsAndFollowIndexThenCreation) {
    const auto b = repository.createFolder("B");
    clockNow = at(1s);
    const auto a = repository.createFolder("A");
    clockNow = at(2s);
    const auto empty = repository.createFolder("Empty");
    repository.reorderFolders({b.id, a.id, empty.id});
    // Levels the indexes 0, 1, 2 just given, so creation time alone decides: B, A, Empty, which is
    // not alphabetical.
    database->writer().write([&](const Connection& c) { c.execute("UPDATE folder SET sortIndex = 0"); });

    for (int i = 0; i < 3; ++i) {
        auto item = textItem("in A " + std::to_string(i));
        item.folderID = a.id;
        item.isPinned = i == 0;
        repository.recordItem(item);
    }
    EXPECT_EQ(listed(), (Listed{{"B", 0}, {"A", 3}, {"Empty", 0}}));
}

TEST_F(HistoryRepositoryFoldersTest, RenamingTrimsAndUnknownIDsChangeNothing) {
    const auto folder = repository.createFolder("Old");
    repository.renameFolder(folder.id, "\t New name  ");
    repository.renameFolder("NO-SUCH-ID", "x");
    repository.deleteFolder("NO-SUCH-ID");
    EXPECT_EQ(listed(), (Listed{{"New name", 0}}));
}

TEST_F(HistoryRepositoryFoldersTest, DeletingAFolderKeepsItsItemsUnfiled) {
    const auto folder = repository.createFolder("Gone");
    auto item = textItem("filed");
    item.folderID = folder.id;
    repository.recordItem(item);
    repository.deleteFolder(folder.id);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(repository.item(item.id)->folderID, std::nullopt);
}

TEST_F(HistoryRepositoryFoldersTest, ReorderingNumbersTheGivenFoldersOnly) {
    const auto a = repository.createFolder("a");
    clockNow = at(1s);
    const auto b = repository.createFolder("b");
    clockNow = at(2s);
    const auto c = repository.createFolder("c");
    repository.reorderFolders({b.id, "NO-SUCH-ID", a.id});
    repository.reorderFolders({});
    std::map<std::string, std::int64_t> indexes;
    for (const auto& summary : repository.folderSummaries())
        indexes[summary.folder.name] = summary.folder.sortIndex;
    // The indexes were 0, 1, 2. The unknown ID still uses up position 1, so b gets 0 and a gets 2,
    // while c keeps its 2. The empty list changes nothing.
    EXPECT_EQ(indexes, (std::map<std::string, std::int64_t>{{"a", 2}, {"b", 0}, {"c", 2}}));
    // a and c tie at 2, and a was created first.
    EXPECT_EQ(listed(), (Listed{{"b", 0}, {"a", 0}, {"c", 0}}));
}
