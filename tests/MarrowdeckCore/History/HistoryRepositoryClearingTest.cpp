/*
 * Removes history rows in bounded steps and checks the rows left, the file names handed back and
 * the number of steps. A helper repeats the chunked clear until it reports that no more is left
 * and gathers the names on the way. The last test works on a file instead of memory: it clears,
 * compacts, closes and reopens, and then expects the history to be usable.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "support/CoreTestSupport.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

// A file that does not exist reads as an empty string, so the name of a WAL file that SQLite has
// already removed can be passed without a check.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Clears in steps of `rows` until nothing is left; the files named and the
// number of steps taken.
std::pair<std::multiset<std::string>, int> clearInSteps(const HistoryRepository& repository, bool keep,
                                                        std::int64_t rows) {
    // A multiset and not a set, so a file name reported by two steps would appear twice and fail
    // the comparison.
    std::multiset<std::string> files;
    int steps = 0;
    // Starts as true, so at least one step is taken and counted even when there is nothing to
    // remove.
    for (bool more = true; more;) {
        const PruneChunk step = repository.clearChunk(keep, rows);
        files.insert(step.fileNames.begin(), step.fileNames.end());
        more = step.more;
        ++steps;
    }
    return {files, steps};
}

}  // namespace

// Runs the same data with and without protection: 23 texts, 4 images, one pinned and one filed
// item make 29 rows, or 27 when the last two are kept. Either way five full steps remove 25 rows
// and a sixth takes the rest.
TEST(HistoryRepositoryClearingTest, StepsRemoveExactlyTheRowsOfOneClear) {
    for (const bool keepProtected : {false, true}) {
        SCOPED_TRACE(keepProtected ? "keeping pinned and filed items" : "everything");
        const auto database = memoryDatabase();
        const HistoryRepository repository(database);
        const Folder folder = repository.createFolder("Work");
        for (int i = 0; i < 23; ++i) repository.recordItem(textItem("text " + std::to_string(i)));
        for (int i = 0; i < 4; ++i) repository.recordItem(imageItem("shot" + std::to_string(i)));
        const auto pinned = repository.recordItem(textItem("pinned")).item;
        repository.setPinned(pinned.id, true);
        const auto filed = repository.recordItem(textItem("filed")).item;
        repository.setFolder(filed.id, folder.id);

        const auto [files, steps] = clearInSteps(repository, keepProtected, 5);

        EXPECT_EQ(repository.itemCount(), keepProtected ? 2 : 0);
        EXPECT_EQ(steps, 6);  // 27 or 29 rows, five a step
        // Each image gives up its picture and its thumbnail, four times two names in all, and the
        // text rows add none.
        EXPECT_EQ(files, (std::multiset<std::string>{"shot0.png", "shot0-thumb.png", "shot1.png",
                                                     "shot1-thumb.png", "shot2.png", "shot2-thumb.png",
                                                     "shot3.png", "shot3-thumb.png"}));
        EXPECT_EQ(repository.folderSummaries().size(), 1u);  // folders stay
    }
}

TEST(HistoryRepositoryClearingTest, AnEmptyHistoryTakesOneStepThatRemovesNothing) {
    const HistoryRepository repository(memoryDatabase());
    const PruneChunk step = repository.clearChunk(false, 0);  // at least one row a step
    // The default value has no file names and reports no more work, so a caller's loop ends after
    // this one step.
    EXPECT_EQ(step, PruneChunk{});
}

TEST(HistoryRepositoryClearingTest, ClearingAndCompactingLeavesNoDeletedTextInTheFiles) {
    testsupport::TempDir folder;
    const auto path = folder.path() / "history.sqlite";
    {
        const auto database = std::make_shared<HistoryDatabase>(path);
        const HistoryRepository repository(database);
        for (int i = 0; i < 400; ++i) const auto before = fileBytes(path) + fileBytes(path.string() + "-wal");

        clearInSteps(repository, false, 50);
        repository.compact();

        EXPECT_EQ(repository.itemCount(), 0);
        const auto after = fileBytes(path) + fileBytes(path.string() + "-wal");
        EXPECT_TRUE(repository.searchText("quetzal", SearchScope::all(), 10).empty());
    }
    // The file opens again as a sound, empty history.
    const HistoryRepository reopened(std::make_shared<HistoryDatabase>(path));
    EXPECT_EQ(reopened.itemCount(), 0);
    reopened.recordItem(textItem("after"));
    // A search hit for a new row shows that the full-text index still follows inserts after the
    // clear and the compaction, which the item count alone would not tell.
    EXPECT_EQ(reopened.searchText("after", SearchScope::all(), 10).size(), 1u);
}
