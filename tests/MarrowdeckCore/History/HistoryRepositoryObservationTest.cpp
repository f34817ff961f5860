/*
 * Counts the callbacks that history writes cause, once with a database file and once in memory.
 * `observeChanges` queues a callback on the manual scheduler for a write that changed something,
 * and it runs when `runAll` drains the queue; `observeWrites` calls back during the write itself,
 * for the tables it was given. `callsFor` does most of the measuring: it drains, zeroes the
 * counter, runs an operation, then drains again. An observation lasts as long as its token is held
 * and not cancelled.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "support/CoreTestSupport.h"
#include "support/ManualScheduler.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

// The parameter picks the storage: true opens a file in `dir`, false uses memory.
class HistoryRepositoryObservationTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        database =
            GetParam() ? std::make_shared<HistoryDatabase>(dir.path() / "history.sqlite") : memoryDatabase();
        repository = std::make_unique<HistoryRepository>(database, scheduler);
        token = repository->observeChanges([this] { ++calls; });
    }

    // How many callbacks one operation scheduled; they run only when the
    // scheduler is drained, never inside the write.
    int callsFor(const std::function<void()>& operation) {
        // Drains what earlier writes queued, so that the count belongs to `operation` alone.
        scheduler->runAll();
        calls = 0;
        operation();
        EXPECT_EQ(calls, 0);
        scheduler->runAll();
        return calls;
    }

    // Members are destroyed in reverse order: the token goes before the repository it observes,
    // and the directory goes after the database that may have its file there.
    testsupport::TempDir dir;
    std::shared_ptr<testsupport::ManualScheduler> scheduler =
        std::make_shared<testsupport::ManualScheduler>();
    std::shared_ptr<HistoryDatabase> database;
    std::unique_ptr<HistoryRepository> repository;
    ObservationToken token;
    int calls = 0;
};

}  // namespace

TEST_P(HistoryRepositoryObservationTest, EachChangingWriteSchedulesExactlyOneCall) {
    const auto item = textItem("observed");
    const auto folder = repository->createFolder("F");
    scheduler->runAll();
    const SavedItem saved("S", SavedKind::snippet, "t", "v", std::nullopt, at(), std::nullopt, 0);

    // The entries run in order and build on each other: "bump" records the stored item again,
    // "file" needs folder F, and deleting that folder then touches both the folder and its item
    // yet still counts as one write. "edit saved" passes unchanged values and is heard all the
    // same.
    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"record", [&] { repository->recordItem(item); }},
        {"bump", [&] { repository->recordItem(item); }},
        {"pin", [&] { repository->setPinned(item.id, true); }},
        {"file", [&] { repository->setFolder(item.id, folder.id); }},
        {"use", [&] { repository->markItemUsed(item.id, at(1h)); }},
        {"edit", [&] { repository->editText(item.id, "edited"); }},
        {"create folder", [&] { repository->createFolder("G"); }},
        {"rename folder", [&] { repository->renameFolder(folder.id, "H"); }},
        {"delete folder with items", [&] { repository->deleteFolder(folder.id); }},
        {"add saved", [&] { repository->addSavedItem(saved); }},
        {"edit saved", [&] { repository->updateSavedItem(saved); }},
        {"use saved", [&] { repository->markSavedItemUsed(saved.id, at()); }},
        {"delete saved", [&] { repository->deleteSavedItem(saved.id); }},
        {"delete item", [&] { repository->deleteItems({item.id}); }},
        {"clear",
         [&] {
             repository->recordItem(textItem("a"));
             repository->recordItem(textItem("b"));
             // Drains and zeroes inside the operation, so the two records above are left out and
             // the clear alone gives the expected 1.
             scheduler->runAll();
             calls = 0;
             repository->clearHistory(false);
         }},
    };
    for (const auto& [name, write] : writes) EXPECT_EQ(callsFor(write), 1) << name;
}

TEST_P(HistoryRepositoryObservationTest, WritesThatChangeNothingOrFailScheduleNothing) {
    const auto item = textItem("x");
    repository->recordItem(item);
    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"unknown pin", [&] { repository->setPinned("NO-SUCH-ID", true); }},
        {"unknown delete", [&] { repository->deleteItems({"NO-SUCH-ID"}); }},
        {"empty delete", [&] { repository->deleteItems({}); }},
        {"unknown folder", [&] { repository->deleteFolder("NO-SUCH-ID"); }},
        {"nothing to prune", [&] { repository->applyRetention(RetentionPolicy{}, at()); }},
        {"failing insert",
         [&] {
             // New text under a stored ID: the content is unknown, so an insert is tried, and the
             // duplicate ID makes it throw. A failed write must queue nothing.
             auto clash = textItem("other");
             clash.id = item.id;
             EXPECT_ANY_THROW(repository->recordItem(clash));
         }},
        {"reads",
         [&] {
             repository->searchText("x", SearchScope::all(), 10);
             repository->folderSummaries();
         }},
    };
    for (const auto& [name, write] : writes) EXPECT_EQ(callsFor(write), 0) << name;
}

TEST_P(HistoryRepositoryObservationTest, CallsAreNotMergedAndStopWithTheToken) {
    // Ten writes before a single drain still give ten callbacks.
    EXPECT_EQ(callsFor([&] {
                  for (int i = 0; i < 10; ++i) repository->recordItem(textItem("burst " + std::to_string(i)));
              }),
              10);

    int second = 0;
    auto secondToken = repository->observeChanges([&] { ++second; });
    repository->recordItem(textItem("both"));
    scheduler->runAll();
    // The new observer hears the write made after it was added, not the ten before.
    EXPECT_EQ(second, 1);

    // Two ways to stop observing: cancelling the token, or assigning an empty one over it.
    token.cancel();
    secondToken = ObservationToken();
    EXPECT_EQ(callsFor([&] { repository->recordItem(textItem("after")); }), 0);
    EXPECT_EQ(second, 1);
}

TEST_P(HistoryRepositoryObservationTest, AWatchOnTablesHearsOnlyTheirWritesAtOnce) {
    std::atomic<int> itemWrites = 0;
    std::atomic<int> folderWrites = 0;
    const ObservationToken items =
        repository->observeWrites({std::string(ClipboardItem::databaseTableName)}, [&] { ++itemWrites; });
    ObservationToken folders =
        repository->observeWrites({std::string(Folder::databaseTableName)}, [&] { ++folderWrites; });
    const auto item = textItem("watched");
    // The two numbers are the callbacks expected from the item watch and the folder watch. Adding
    // a saved item is a real write, but to a table neither watch named, hence 0 and 0. The last
    // case deletes the row that the first one recorded, so the order matters.
    const struct {
        const char* name;
        std::function<void()> write;
        int items;
        int folders;
    } cases[] = {
        {"record", [&] { repository->recordItem(item); }, 1, 0},
        {"create folder", [&] { repository->createFolder("F"); }, 0, 1},
        {"unknown pin", [&] { repository->setPinned("NO-SUCH-ID", true); }, 0, 0},
        {"add saved",
         [&] {
             repository->addSavedItem(
                 SavedItem("S", SavedKind::snippet, "t", "v", std::nullopt, at(), std::nullopt, 0));
         },
         0, 0},
        {"delete item", [&] { repository->deleteItems({item.id}); }, 1, 0},
    };
    for (const auto& c : cases) {
        // Zeroed for each case, so the numbers describe one write and not a running total.
        itemWrites = 0;
        folderWrites = 0;
        c.write();
        // Heard inside the write, without the scheduler.
        EXPECT_EQ(itemWrites, c.items) << c.name;
        EXPECT_EQ(folderWrites, c.folders) << c.name;
    }
    // Replacing the token ends the folder watch, so the next folder goes unheard.
    folders = ObservationToken();
    folderWrites = 0;
    repository->createFolder("G");
    EXPECT_EQ(folderWrites, 0);
}

TEST_P(HistoryRepositoryObservationTest, WritesFromOtherThreadsAreHeardToo) {
    std::thread writer([&] { repository->recordItem(textItem("from a worker")); });
    // Joining first guarantees that the worker's write is over and its callback queued before the
    // drain.
    writer.join();
    EXPECT_EQ(scheduler->runAll(), 1u);
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(OnDiskAndInMemory, HistoryRepositoryObservationTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "OnDisk" : "InMemory"; });

TEST(HistoryRepositoryObservationWithoutSchedulerTest, ObservingNeedsAScheduler) {
    // Built from a database alone, the repository has no scheduler to queue callbacks on, so
    // observing throws instead of returning a token.
    HistoryRepository repository(memoryDatabase());
    EXPECT_THROW((void)repository.observeChanges([] {}), std::logic_error);
}
