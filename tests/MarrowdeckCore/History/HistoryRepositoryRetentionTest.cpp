/*
 * Checks which rows a retention policy removes, and that three ways of removing them agree:
 * `applyRetention` at once, `pruneChunk` in bounded steps, and `pruneSetApart`, which moves the
 * kept rows into a new table and leaves the old one for later chunks to drain. Expected rows come
 * from plain SQL in `selectedByTheRules`, independent of the repository's pruning. Pinned and
 * filed rows are exempt from both the age and the count limit. The last tests interrupt a drain,
 * search the raw files for removed text, and hold the writer still while others read.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <mutex>
#include <random>
#include <set>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "support/CoreTestSupport.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

class HistoryRepositoryRetentionTest : public testing::Test {
protected:
    // An unprotected item last used `ago` before the base instant.
    ClipboardItem add(const std::string& name, std::chrono::milliseconds ago, bool image = false,
                      std::function<void(ClipboardItem&)> change = {}) {
        auto item = image ? imageItem(name, at(-ago)) : textItem(name, at(-ago));
        // Creation lies a year back for all of them, so an age rule that looked at creation
        // instead of last use would remove recent items too.
        item.createdAt = at(-std::chrono::days{365});
        // Runs after the defaults and before recording, so `change` can override them, and the
        // returned item matches what was recorded.
        if (change) change(item);
        repository.recordItem(item);
        return item;
    }

    // Lists previews in the order of the search, latest use first, which the expected lists depend
    // on. The limit of 1000 is far above what these tests add.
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
    // The age is in seconds, 86400 being 24 hours. The limit itself is still allowed: 24 hours
    // stays, 25 hours goes, and the pin saves the item of 1000 hours.
    repository.applyRetention(RetentionPolicy{86400.0, std::nullopt}, at());
    EXPECT_EQ(remaining(), (Names{"used 23 hours ago", "used exactly a day ago", "pinned and old"}));
}

TEST_F(HistoryRepositoryRetentionTest, TheCountRuleKeepsTheNewestUnprotectedItems) {
    const auto folder = repository.createFolder("Keep");
    for (int i = 1; i <= 5; ++i) add("item " + std::to_string(i), std::chrono::hours(i));
    add("pinned", 100h, false, [](ClipboardItem& i) { i.isPinned = true; });
    add("filed", 200h, false, [&](ClipboardItem& i) { i.folderID = folder.id; });
    // Protected rows do not use up the limit: three unprotected items stay beside the pinned and
    // the filed one, five rows in all.
    repository.applyRetention(RetentionPolicy{std::nullopt, 3}, at());
    EXPECT_EQ(remaining(), (Names{"item 1", "item 2", "item 3", "pinned", "filed"}));
    EXPECT_TRUE(repository.applyRetention(RetentionPolicy{std::nullopt, 10}, at()).empty());
}

TEST_F(HistoryRepositoryRetentionTest, AnImageRemovedByBothRulesNamesItsFilesTwice) {
    add("new image", 1h, true);
    add("old image", 48h, true);
    add("old text", 47h);
    // The age rule takes the image of 48 hours and the text of 47. The count rule, keeping one,
    // selects the same two. Each rule reports the files of what it selects, so the image's two
    // names come back twice and callers have to accept repeats.
    const auto files = repository.applyRetention(RetentionPolicy{86400.0, 1}, at());
    EXPECT_EQ(files, (Names{"old image.png", "old image-thumb.png", "old image.png", "old image-thumb.png"}));
    EXPECT_EQ(remaining(), (Names{"new image"}));
}

TEST_F(HistoryRepositoryRetentionTest, ItemsOfADeletedFolderBecomeSubjectToPruning) {
    const auto folder = repository.createFolder("Temporary");
    add("filed and old", 1000h, false, [&](ClipboardItem& i) { i.folderID = folder.id; });
    // Far over the age limit, the item survives this pass because it is filed. Deleting the folder
    // unfiles it, and the same policy then removes it.
    repository.applyRetention(RetentionPolicy{86400.0, std::nullopt}, at());
    EXPECT_EQ(repository.itemCount(), 1);
    repository.deleteFolder(folder.id);
    repository.applyRetention(RetentionPolicy{86400.0, std::nullopt}, at());
    EXPECT_EQ(repository.itemCount(), 0);
}

TEST_F(HistoryRepositoryRetentionTest, AStandardPolicyIsThirtyDaysAndFiveThousandItems) {
    // Thirty days of 86,400 seconds are 2,592,000.
    EXPECT_EQ(RetentionPolicy::standard(), (RetentionPolicy{2'592'000.0, 5'000}));
}

TEST_F(HistoryRepositoryRetentionTest, AgeLimitsBeyondTheClocksRangeRemoveNothingAndNeverOverflow) {
    add("ancient", std::chrono::days{365 * 200});
    // 1e12 seconds is over 31,000 years, and infinity and NaN are no finite span at all. Converted
    // carelessly, such an age could give a cutoff in the future and take the row, so each has to
    // act as no limit.
    for (const double age :
         {1e12, 1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(repository.applyRetention(RetentionPolicy{age, std::nullopt}, at()).empty()) << age;
    }
    EXPECT_EQ(repository.itemCount(), 1);
}

namespace {

// A history with ties of dates, pinned and filed items, images, and rows
// whose last use is no date at all, recorded the same way into any database.
void fillVaried(HistoryRepository& repository, HistoryDatabase& database) {
    const auto folder = repository.createFolder("Kept");
    // The fixed seed, and taking remainders of the engine's own output, make two calls produce the
    // same rows, which comparing two databases requires. Adding or reordering a `random()` call
    // changes every row after it.
    std::mt19937 random(11);
    database.writer().write([&](const Connection& c) {
        for (int i = 0; i < 240; ++i) {
            // Dates in a small range of minutes, so many rows share one.
            const auto date = at(-std::chrono::minutes(static_cast<int>(random() % 90) * 30));
            auto item = i % 6 == 0 ? imageItem("image " + std::to_string(i), date)
                                   : textItem("text " + std::to_string(i), date);
            // Fixed IDs let rows of separately filled databases be compared by ID.
            item.id = "item " + std::to_string(i);
            item.isPinned = random() % 9 == 0;
            if (random() % 8 == 0) item.folderID = folder.id;
            insertRecord(c, item);
        }
        // Rowids run from 1 to 240, so ten rows get an empty date and, below, eight get a text
        // that is no date. Pruning must treat them just as a plain SQL comparison does.
        c.execute("UPDATE item SET lastUsedAt = '' WHERE rowid % 23 = 0");
        c.execute("UPDATE item SET lastUsedAt = 'no date' WHERE rowid % 29 = 0");
    });
}

std::set<std::string> ids(const HistoryDatabase& database) {
    return database.writer().read([](const Connection& c) {
        std::set<std::string> all;
        auto s = c.prepare("SELECT id FROM item");
        while (s.step()) all.insert(s.text(0));
        return all;
    });
}

// The rows the limits select, by the rules as written: unprotected rows
// last used before the cutoff, and the unprotected rows after the newest
// `maxItems` (among equal dates, the row recorded last counts as newer).
std::set<std::string> selectedByTheRules(const HistoryDatabase& database, const RetentionPolicy& policy,
                                         Date now) {
    return database.writer().read([&](const Connection& c) {
        std::set<std::string> selected;
        // Collects into a set, so a row that both rules select counts once.
        const auto add = [&](const char* sql, const DatabaseArguments& arguments) {
            auto s = c.prepare(sql);
            s.bind(arguments);
            while (s.step()) selected.insert(s.text(0));
        };
        if (policy.maxAge) {
            // This cast has no guard against ages beyond the clock's range, so pass it ordinary
            // limits only.
            const auto cutoff = now - std::chrono::duration_cast<Date::duration>(
                                          std::chrono::duration<double>(*policy.maxAge));
            add("SELECT id FROM item WHERE isPinned = 0 AND folderID IS NULL AND lastUsedAt < ?", {cutoff});
        }
        if (policy.maxItems) {
            // SQLite accepts OFFSET only after a LIMIT, and -1 means no limit, so this skips the
            // newest `maxItems` rows and returns the rest. A negative count is raised to 0, so -3
            // selects all unprotected rows, as 0 does.
            add("SELECT id FROM item WHERE isPinned = 0 AND folderID IS NULL "
                "ORDER BY lastUsedAt DESC, rowid DESC LIMIT -1 OFFSET ?",
                {std::max<std::int64_t>(*policy.maxItems, 0)});
        }
        return selected;
    });
}

}  // namespace

TEST(HistoryRepositoryPruneChunkTest, ChunksRemoveExactlyTheRowsOfOneRetention) {
    // Covers no limit, each limit alone, both together, a count above the 240 rows, and a negative
    // count.
    const std::vector<RetentionPolicy> policies{
        {},
        {std::nullopt, 40},
        {std::nullopt, 0},
        {std::nullopt, 1000},
        {std::nullopt, -3},
        {3600.0 * 20, std::nullopt},
        {3600.0 * 20, 60},
        {3600.0 * 40, 15},
    };
    for (const RetentionPolicy& policy : policies) {
        // One row at a time, a size that seldom divides the total evenly, and one larger than the
        // whole table.
        for (const std::int64_t chunk : {std::int64_t{1}, std::int64_t{7}, std::int64_t{1000}}) {
            SCOPED_TRACE(testing::Message() << "age " << policy.maxAge.value_or(-1) << " items "
                                            << policy.maxItems.value_or(-1) << " chunk " << chunk);
            auto whole = memoryDatabase();
            auto chunked = memoryDatabase();
            HistoryRepository wholeRepository{whole};
            HistoryRepository chunkedRepository{chunked};
            fillVaried(wholeRepository, *whole);
            fillVaried(chunkedRepository, *chunked);
            const auto before = ids(*whole);
            // The comparison means nothing unless both databases start with the same rows.
            ASSERT_EQ(ids(*chunked), before);
            // Taken before any pruning, since it reads the table as it stands.
            const auto selected = selectedByTheRules(*whole, policy, at());
            std::set<std::string> expected;
            std::set_difference(before.begin(), before.end(), selected.begin(), selected.end(),
                                std::inserter(expected, expected.end()));

            const auto wholeFiles = wholeRepository.applyRetention(policy, at());
            EXPECT_EQ(ids(*whole), expected);

            std::vector<std::string> chunkFiles;
            int chunks = 0;
            for (bool more = true; more; ++chunks) {
                // Even one row at a time, 240 rows need far fewer steps; this stops a loop in
                // which `more` stays true.
                ASSERT_LT(chunks, 1000);
                const auto left = ids(*chunked).size();
                const PruneChunk step = chunkedRepository.pruneChunk(policy, at(), chunk);
                EXPECT_LE(step.removed, chunk);
                // Checks the reported number against the rows that really left the table.
                EXPECT_EQ(static_cast<std::int64_t>(left - ids(*chunked).size()), step.removed);
                chunkFiles.insert(chunkFiles.end(), step.fileNames.begin(), step.fileNames.end());
                more = step.more;
            }
            EXPECT_EQ(ids(*chunked), expected);
            // A last call finds nothing more.
            const PruneChunk after = chunkedRepository.pruneChunk(policy, at(), chunk);
            EXPECT_EQ(after.removed, 0);
            EXPECT_FALSE(after.more);
            // The same files, each named once by the chunks.
            EXPECT_EQ(std::set<std::string>(chunkFiles.begin(), chunkFiles.end()),
                      std::set<std::string>(wholeFiles.begin(), wholeFiles.end()));
            // Equal sizes mean that no name came twice. `applyRetention` may repeat names, which
            // is why the lists are compared as sets above.
            EXPECT_EQ(std::set<std::string>(chunkFiles.begin(), chunkFiles.end()).size(), chunkFiles.size());
        }
    }
}

namespace {

// What must survive setting rows apart: each kept row under its rowid, and
// the schema's names.
std::string rowsWithRowids(const HistoryDatabase& database) {
    // Joins "rowid:id" pairs in rowid order, so a kept row that was renumbered makes the text
    // differ.
    return firstText(database,
                     "SELECT group_concat(rowid || ':' || id, ',') FROM (SELECT * FROM item ORDER BY rowid)");
}

std::string schemaNames(const HistoryDatabase& database) {
    // Leaves out SQLite's internal objects and sorts the rest, so texts taken before and after a
    // prune can be compared directly.
    return firstText(
        database,
        "SELECT group_concat(type || ' ' || name, ',') FROM (SELECT type, name FROM sqlite_master "
        "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name)");
}

// Prunes as the application does: setting apart first when worth it, then
// chunks until nothing more; returns the files named.
std::vector<std::string> pruneSettingApart(const std::shared_ptr<HistoryDatabase>& database,
                                           const RetentionPolicy& policy,
                                           std::optional<std::int64_t>* removed) {
    HistoryRepository repository{database};
    std::vector<std::string> files;
    const auto setApart = repository.pruneSetApart(policy, at(), 1);
    // An empty value means that setting apart was declined and the chunks below do all the
    // removing. Callers that do not need to know pass null.
    if (removed) *removed = setApart ? std::optional<std::int64_t>(setApart->removed) : std::nullopt;
    for (int chunks = 0;; ++chunks) {
        // ASSERT macros cannot be used in a function that returns a value, so the loop also checks
        // the bound itself before going on.
        EXPECT_LT(chunks, 1000);
        const PruneChunk step = repository.pruneChunk(policy, at(), 1000);
        // File names are gathered from the chunks alone, so the files of rows set apart have to be
        // reported while the old table is drained.
        files.insert(files.end(), step.fileNames.begin(), step.fileNames.end());
        if (!step.more || chunks >= 1000) break;
    }
    return files;
}

}  // namespace

TEST(HistoryRepositoryPruneChunkTest, SettingApartKeepsExactlyTheRowsOfOneRetention) {
    // The count of 1000 selects nothing, so it covers the case where setting apart is declined.
    const std::vector<RetentionPolicy> policies{
        {std::nullopt, 40}, {std::nullopt, 0},    {3600.0 * 20, std::nullopt},
        {3600.0 * 40, 15},  {std::nullopt, 1000},
    };
    for (const RetentionPolicy& policy : policies) {
        SCOPED_TRACE(testing::Message()
                     << "age " << policy.maxAge.value_or(-1) << " items " << policy.maxItems.value_or(-1));
        auto whole = memoryDatabase();
        auto setApart = memoryDatabase();
        HistoryRepository wholeRepository{whole};
        HistoryRepository repository{setApart};
        fillVaried(wholeRepository, *whole);
        fillVaried(repository, *setApart);
        const auto before = ids(*setApart);
        const auto selected = selectedByTheRules(*whole, policy, at());
        // Taken before the prune: once the drain is over, the same tables, indexes and triggers
        // must exist under the same names, with no helper table left.
        const std::string schema = schemaNames(*setApart);
        const auto wholeFiles = wholeRepository.applyRetention(policy, at());

        std::optional<std::int64_t> removed;
        const auto files = pruneSettingApart(setApart, policy, &removed);
        EXPECT_EQ(ids(*setApart), ids(*whole));
        // Each kept row keeps its rowid, so the rowid order of the search holds.
        EXPECT_EQ(rowsWithRowids(*setApart), rowsWithRowids(*whole));
        // Setting apart happens when at least twice as many rows go as stay. Of 240 rows, 160
        // going and 80 staying is just enough, since 160 >= 160; 159 going and 81 staying is not,
        // since 159 < 162.
        EXPECT_EQ(removed.has_value(), selected.size() >= 2 * (before.size() - selected.size()));
        // When setting apart was declined, the fallback makes both sides equal, so this checks the
        // count only where there is one.
        EXPECT_EQ(removed.value_or(static_cast<std::int64_t>(selected.size())),
                  static_cast<std::int64_t>(selected.size()));
        EXPECT_EQ(std::set<std::string>(files.begin(), files.end()),
                  std::set<std::string>(wholeFiles.begin(), wholeFiles.end()));
        EXPECT_EQ(schemaNames(*setApart), schema);
        EXPECT_EQ(firstText(*setApart, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(firstText(*setApart, "PRAGMA foreign_key_check"), "");
        // The new full-text index holds exactly the kept rows and follows
        // later changes through the triggers.
        setApart->writer().write([](const Connection& c) {
            // The full-text index checks itself against the table's content here, and a mismatch
            // comes back as an SQL error.
            c.execute("INSERT INTO item_fts (item_fts, rank) VALUES ('integrity-check', 1)");
        });
        EXPECT_EQ(queryInteger(*setApart, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'text'"),
                  queryInteger(*whole, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'text'"));
        // Recorded after the swap of tables, so it is found only if the triggers feed the new
        // index.
        repository.recordItem(textItem("recorded after the prune"));
        EXPECT_EQ(
            queryInteger(*setApart, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'after the prune'"),
            1);
    }
}

TEST(HistoryRepositoryPruneChunkTest, ADrainInterruptedByARestartGoesOnAtTheNextPrune) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "history.sqlite";
    const RetentionPolicy policy{std::nullopt, 10};
    auto whole = memoryDatabase();
    HistoryRepository wholeRepository{whole};
    fillVaried(wholeRepository, *whole);
    // The reference result: the same rows pruned in one go, in memory.
    wholeRepository.applyRetention(policy, at());
    {
        auto database = std::make_shared<HistoryDatabase>(file);
        // Both objects end with this block, which closes the file in the middle of the drain as
        // quitting would.
        HistoryRepository repository{database};
        fillVaried(repository, *database);
        ASSERT_TRUE(repository.pruneSetApart(policy, at(), 1).has_value());
        // The rows are gone from `item` as soon as setting apart is done; what the drain still
        // works on lies in the old tables.
        EXPECT_EQ(ids(*database), ids(*whole));
        // The application quits before the drain is done.
        EXPECT_TRUE(repository.pruneChunk(policy, at()).more);
    }
    auto reopened = std::make_shared<HistoryDatabase>(file);
    EXPECT_EQ(ids(*reopened), ids(*whole));
    // The unfinished drain is known from the tables in the file, not from anything held in memory,
    // so a new process can find it.
    EXPECT_GT(queryInteger(*reopened, "SELECT count(*) FROM sqlite_master WHERE name = 'item_old'"), 0);
    // Nothing is set apart twice while a drain is under way.
    HistoryRepository repository{reopened};
    EXPECT_FALSE(repository.pruneSetApart(policy, at(), 1).has_value());
    // Its own attempt to set apart is declined as well, so it goes straight on to the chunks and
    // drains what is left.
    pruneSettingApart(reopened, policy, nullptr);
    EXPECT_EQ(queryInteger(*reopened,
                           "SELECT count(*) FROM sqlite_master WHERE name IN ('item_old', 'item_fts_old')"),
              0);
    EXPECT_EQ(rowsWithRowids(*reopened), rowsWithRowids(*whole));
    EXPECT_EQ(firstText(*reopened, "PRAGMA integrity_check"), "ok");
}

TEST(HistoryRepositoryPruneChunkTest, NoTextOfTheRowsSetApartStaysInTheFiles) {
    // A drain begun by a build that kept no marker of it ends wiped too.
    for (const bool begunWithoutMarker : {false, true}) {
        SCOPED_TRACE(begunWithoutMarker ? "begun without a marker" : "begun with a marker");
        testsupport::TempDir dir;
        const auto file = dir.path() / "history.sqlite";
        const RetentionPolicy policy{std::nullopt, 10};
        auto database = std::make_shared<HistoryDatabase>(file);
        HistoryRepository repository{database};
        fillVaried(repository, *database);
        // These rows are 400 to 599 days old, older than the dated rows above, so a limit of 10
        // leaves none of them. Their distinctive text can then be looked for in the raw bytes.
        for (int i = 0; i < 200; ++i) {
            repository.recordItem(
                textItem("forgotten passphrase " + std::to_string(i) + std::string(300, 'x'),
                         at(-std::chrono::days{400 + i})));
        }
        ASSERT_TRUE(repository.pruneSetApart(policy, at(), 1).has_value());
        if (begunWithoutMarker) {
            // Removes the marker table right after setting apart. The drain has to wipe the pages
            // all the same.
            database->writer().write(
                [](const Connection& c) { c.execute("DROP TABLE item_old_pages_unwiped"); });
        }
        pruneSettingApart(database, policy, nullptr);
        EXPECT_EQ(queryInteger(*database, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'item_old%'"),
                  0);
        EXPECT_EQ(queryInteger(*database, "SELECT count(*) FROM item WHERE text LIKE 'forgotten%'"), 0);
        EXPECT_EQ(firstText(*database, "PRAGMA integrity_check"), "ok");
        // Deleting a row in SQLite can leave its bytes in free pages, and the write-ahead log can
        // hold older copies of pages, so both files are searched. A log that does not exist reads
        // as empty.
        for (const auto& path : {file, std::filesystem::path(file.string() + "-wal")}) {
            SCOPED_TRACE(path.string());
            std::ifstream in(path, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(bytes.find("forgotten passphrase"), std::string::npos);
        }
    }
}

TEST(HistoryRepositoryPruneChunkTest, TheDrainEndsOnlyOnceReadersLetTheLogBeEmptied) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "history.sqlite";
    const RetentionPolicy policy{std::nullopt, 10};
    auto database = std::make_shared<HistoryDatabase>(file);
    HistoryRepository repository{database};
    fillVaried(repository, *database);
    ASSERT_TRUE(repository.pruneSetApart(policy, at(), 1).has_value());
    // Steps on until both old tables are gone, which leaves the wipe as the remaining work. The
    // loop relies on each step making progress.
    while (queryInteger(*database,
                        "SELECT count(*) FROM sqlite_master WHERE name IN ('item_old', "
                        "'item_fts_old')") > 0) {
        repository.pruneChunk(policy, at());
    }
    // Another process reads an older state of the file while the wipe runs:
    // the log cannot be emptied (the checkpoint waits for it, then gives up).
    auto other = std::make_shared<HistoryDatabase>(file);
    other->writer().read([&](const Connection& c) {
        // A read transaction in SQLite takes its view of the file at the first read, so this query
        // has to come before the prune step for the older state to be held.
        c.integer("SELECT count(*) FROM item");
        EXPECT_TRUE(repository.pruneChunk(policy, at()).more);
    });
    // The marker must outlive the failed attempt, since it is what tells a later step that the
    // wipe is still owed.
    EXPECT_EQ(
        queryInteger(*database, "SELECT count(*) FROM sqlite_master WHERE name = 'item_old_pages_unwiped'"),
        1);
    // Once it is done, the next step ends the drain.
    repository.pruneChunk(policy, at());
    EXPECT_EQ(queryInteger(*database, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'item_old%'"), 0);
    // The log was emptied; it holds only the few pages of ending the drain
    // (the drain's own were many more: the fill above alone wrote hundreds).
    EXPECT_LT(std::filesystem::file_size(file.string() + "-wal"), 8u * 4120u);
    EXPECT_EQ(firstText(*database, "PRAGMA integrity_check"), "ok");
}

namespace {

// Stops the writing connection at the first statement whose text begins with
// `prefix`, before it runs, until released: what other threads do meanwhile
// runs while the write that holds it is open.
class StatementPause {
public:
    // Fetches the raw handle inside a write and installs the trace after it, so that write is not
    // traced itself. The handle belongs to `database`, which therefore has to outlive this object.
    StatementPause(const HistoryDatabase& database, std::string prefix) : prefix_(std::move(prefix)) {
        database.writer().write([&](const Connection& c) { writer_ = c.handle(); });
        sqlite3_trace_v2(writer_, SQLITE_TRACE_STMT, &StatementPause::onStatement, this);
    }
    ~StatementPause() {
        // Lets a stopped writer go before the trace is removed, so that destroying this object
        // does not leave it waiting.
        release();
        sqlite3_trace_v2(writer_, 0, nullptr, nullptr);
    }
    // SQLite holds the address of this object as the callback's context, so it must not be copied.
    StatementPause(const StatementPause&) = delete;
    StatementPause& operator=(const StatementPause&) = delete;

    // False when no such statement came: the bound only keeps a broken
    // write from hanging the test.
    bool waitUntilReached() {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so a statement reached before this call is not
        // missed.
        return changed_.wait_for(lock, std::chrono::minutes(1), [this] { return reached_; });
    }
    void release() {
        const std::lock_guard lock(mutex_);
        // Stays set, so a statement that arrives after the release is not stopped at all.
        released_ = true;
        changed_.notify_all();
    }

private:
    // SQLite calls this on the thread that runs the statement, just before it starts. Blocking
    // here is what holds the writer, with its transaction open.
    static int onStatement(unsigned, void* context, void*, void* text) {
        auto* self = static_cast<StatementPause*>(context);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (std::string_view(static_cast<const char*>(text)).rfind(self->prefix_, 0) != 0) return 0;
        std::unique_lock lock(self->mutex_);
        // Stops at the first match only, so later statements with the same beginning run through.
        if (self->reached_) return 0;
        self->reached_ = true;
        self->changed_.notify_all();
        // Waiting gives up the mutex, which lets `waitUntilReached` and `release` take it
        // meanwhile.
        self->changed_.wait(lock, [self] { return self->released_; });
        return 0;
    }

    std::string prefix_;
    sqlite3* writer_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool released_ = false;
};

// What a palette show reads of the history: the item count, the folders with
// their counts and the first page of the newest rows.
struct ShowReads {
    std::int64_t count = 0;
    std::vector<std::pair<std::string, std::int64_t>> folders;
    std::vector<std::string> newest;

    bool operator==(const ShowReads&) const = default;
};

// A history that every read of the palette can show: dated rows, some pinned,
// some filed.
void fillShowable(HistoryRepository& repository, HistoryDatabase& database) {
    const auto folder = repository.createFolder("Kept");
    database.writer().write([&](const Connection& c) {
        for (int i = 0; i < 120; ++i) {
            // Rows lie seven minutes apart with no equal dates, so the order of the newest is
            // certain. Of the 120, 26 are pinned or filed. A limit of 10 keeps 36 and removes 84,
            // which is at least twice 36, so setting apart goes ahead.
            auto item = textItem("shown text " + std::to_string(i), at(-std::chrono::minutes(i * 7)));
            item.isPinned = i % 7 == 3;
            if (i % 11 == 5) item.folderID = folder.id;
            insertRecord(c, item);
        }
    });
}

// Makes three separate reads, so the result is one consistent state only if no write commits
// between them. A paused writer ensures that.
ShowReads showReads(const HistoryRepository& repository) {
    ShowReads reads;
    reads.count = repository.itemCount();
    for (const auto& summary : repository.folderSummaries())
        reads.folders.emplace_back(summary.folder.name, summary.itemCount);
    for (const auto& item : repository.search(SearchQuery::plainText(""), SearchScope::all(), 40))
        reads.newest.push_back(item.id);
    return reads;
}

}  // namespace

// Setting apart holds the writer for one transaction; the palette only reads,
// on reading connections, which see the history as it was until the commit
// and never wait for it, wherever the transaction stands.
TEST(HistoryRepositoryPruneChunkTest, ThePalettesReadsRunWhileTheKeptRowsAreSetApart) {
    // Each text must begin a statement that setting apart really runs. If one no longer does, the
    // pause is never reached and the test fails after its minute.
    const std::vector<std::string> statementsPausedAt{
        "INSERT INTO item_next",   "DROP INDEX",
        "ALTER TABLE item RENAME", "INSERT INTO item_fts (item_fts) VALUES ('rebuild')",
        "CREATE TRIGGER",
    };
    const RetentionPolicy policy{std::nullopt, 10};
    const auto guard = std::chrono::minutes(1);
    for (const std::string& statement : statementsPausedAt) {
        SCOPED_TRACE(statement);
        testsupport::TempDir dir;
        auto database = std::make_shared<HistoryDatabase>(dir.path() / "history.sqlite");
        HistoryRepository repository{database};
        fillShowable(repository, *database);
        const ShowReads before = showReads(repository);

        // Created after the fill, so it watches the set-apart alone, and after `database`, so it
        // is destroyed first.
        StatementPause pause(*database, statement);
        auto pruning =
            std::async(std::launch::async, [&] { return repository.pruneSetApart(policy, at(), 1); });
        // Not an ASSERT, because returning before the release would destroy `pruning` first. A
        // future from `std::async` waits for its task, which would still be stopped.
        EXPECT_TRUE(pause.waitUntilReached());
        // The reads end while the writer stays where it stopped; the bound
        // only keeps reads that would wait for it from hanging the test.
        auto reads = std::async(std::launch::async, [&] { return showReads(repository); });
        const bool readWhilePaused = reads.wait_for(guard) == std::future_status::ready;
        EXPECT_TRUE(readWhilePaused) << "the reads waited for the set-apart";
        // Released before either `get`, so reads that did wait for the writer can still end and
        // the test fails instead of hanging.
        pause.release();
        const ShowReads seen = reads.get();
        // Reads that ended only after the release may show the new state, so they are compared
        // just when they ended during the pause.
        if (readWhilePaused) {
            EXPECT_EQ(seen, before);
        }
        const std::optional<PruneChunk> setApart = pruning.get();

        ASSERT_TRUE(setApart.has_value());
        const ShowReads after = showReads(repository);
        // The whole drop shows right after the commit, before any chunk has drained the old table:
        // 120 rows become 36.
        EXPECT_EQ(after.count, before.count - setApart->removed);
        EXPECT_NE(after, before);
    }
}
