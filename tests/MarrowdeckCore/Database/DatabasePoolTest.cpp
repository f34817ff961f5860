/*
 * Exercises the connection pool through its public calls: write runs a callback in a transaction
 * and commits it, read runs one for reading, and observers are told of committed changes. The
 * parameterised tests run on a file and in memory, since both kinds must behave alike. The tests
 * after them need a real file, as they look at the write-ahead log, snapshots, checkpoints and
 * files that cannot be opened. Most set up the same two tables first and then judge the pool by
 * what a later read returns.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <fstream>
#include <iterator>
#include <thread>

#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/Database/DatabasePool.h"
#include "support/CoreTestSupport.h"

using namespace marrowdeck;

namespace {

DatabaseConfiguration testConfiguration() { return DatabaseConfiguration{"test", true, 5}; }

// Two tables, so that a test can tell a change to one from a change to the other.
void createTables(DatabasePool& pool) {
    pool.write([](const Connection& c) {
        c.executeScript(
            "CREATE TABLE note (id INTEGER PRIMARY KEY, body TEXT);"
            "CREATE TABLE other (x INTEGER);");
    });
}

std::int64_t noteCount(const DatabasePool& pool) {
    return pool.read([](const Connection& c) { return c.integer("SELECT COUNT(*) FROM note"); });
}

// Reads the whole file in binary, so a test can prove that not one byte of it changed.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Both kinds of pool, so every behaviour is checked on disk and in memory.
class DatabasePoolTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        pool = GetParam() ? std::make_unique<DatabasePool>(dir.path() / "test.sqlite", testConfiguration())
                          : std::make_unique<DatabasePool>(testConfiguration());
        createTables(*pool);
    }

    // Declared before the pool and therefore destroyed after it: the pool is gone before its
    // folder's object is.
    testsupport::TempDir dir;
    std::unique_ptr<DatabasePool> pool;
};

}  // namespace

TEST_P(DatabasePoolTest, WriteCommitsAndReadSeesIt) {
    pool->write([](const Connection& c) { c.execute("INSERT INTO note (body) VALUES (?)", {"one"}); });
    EXPECT_EQ(noteCount(*pool), 1);
}

TEST_P(DatabasePoolTest, AnExceptionRollsTheWholeWriteBack) {
    EXPECT_THROW(pool->write([](const Connection& c) {
        c.execute("INSERT INTO note (body) VALUES (?)", {"one"});
        // Thrown after the insert has succeeded, so the row must be taken back. The exception has
        // to reach the caller with its own type, not wrapped in a DatabaseError.
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(noteCount(*pool), 0);
    // The writer is usable again afterwards.
    pool->write([](const Connection& c) { c.execute("INSERT INTO note (body) VALUES (?)", {"two"}); });
    EXPECT_EQ(noteCount(*pool), 1);
}

TEST_P(DatabasePoolTest, BoundValuesAreNeverReadAsSQL) {
    // Pasted into the statement, this would end the insert and drop the table; bound, it is stored
    // letter for letter.
    const std::string hostile = "x'); DROP TABLE note; --";
    pool->write([&](const Connection& c) { c.execute("INSERT INTO note (body) VALUES (?)", {hostile}); });
    const auto stored = pool->read([](const Connection& c) {
        auto s = c.prepare("SELECT body FROM note");
        s.step();
        return s.text(0);
    });
    EXPECT_EQ(stored, hostile);
}

TEST_P(DatabasePoolTest, ValuesRoundTripWithTheirTypes) {
    // The length is passed because the constructor would otherwise stop at the NUL. Binding and
    // reading must carry the length too, or the text comes back as "a".
    const std::string withNul("a\0b", 3);
    pool->write([&](const Connection& c) {
        // Columns without a declared type convert nothing, so each value keeps the type it was
        // bound with. Nine billion does not fit in 32 bits, and an empty optional must be stored
        // as NULL just like nullptr.
        c.executeScript("CREATE TABLE v (a, b, c, d, e)");
        c.execute("INSERT INTO v VALUES (?, ?, ?, ?, ?)",
                  {nullptr, std::int64_t{9'000'000'000}, 2.5, withNul, std::optional<std::string>{}});
    });
    pool->read([&](const Connection& c) {
        auto s = c.prepare("SELECT a, b, c, d, e FROM v");
        ASSERT_TRUE(s.step());
        EXPECT_TRUE(s.isNull(0));
        EXPECT_EQ(s.int64(1), 9'000'000'000);
        EXPECT_DOUBLE_EQ(s.real(2), 2.5);
        EXPECT_EQ(s.text(3), withNul);
        EXPECT_TRUE(s.isNull(4));
    });
}

TEST_P(DatabasePoolTest, WrongArgumentCountAndBadSQLAreDatabaseErrors) {
    // SQLite itself takes an unbound parameter as NULL and would insert the row, so the number of
    // arguments has to be compared before the statement runs.
    EXPECT_THROW(
        pool->write([](const Connection& c) { c.execute("INSERT INTO note (body) VALUES (?)", {}); }),
        DatabaseError);
    EXPECT_THROW(pool->read([](const Connection& c) { c.execute("SELECT nonsense FROM nowhere"); }),
                 DatabaseError);
}

TEST_P(DatabasePoolTest, ObserversHearEachCommittedWriteOfTheirTablesOnce) {
    int noteCalls = 0;
    int otherCalls = 0;
    // The tokens must be held, since an observation ends with its token. The counts are read
    // straight after each write, so the calls have to be finished when write returns.
    auto noteToken = pool->observe({"note"}, [&] { ++noteCalls; });
    auto otherToken = pool->observe({"other"}, [&] { ++otherCalls; });

    // Three changed statements in one transaction make one call, not three.
    pool->write([](const Connection& c) {
        c.execute("INSERT INTO note (body) VALUES ('a')");
        c.execute("INSERT INTO note (body) VALUES ('b')");
        c.execute("UPDATE note SET body = 'c'");
    });
    EXPECT_EQ(noteCalls, 1);
    EXPECT_EQ(otherCalls, 0);

    // Rolled back, changing nothing, or reading: no call.
    EXPECT_THROW(pool->write([](const Connection& c) {
        c.execute("INSERT INTO note (body) VALUES ('d')");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    // This one does commit, but it matches no row, so there is nothing to report.
    pool->write([](const Connection& c) { c.execute("DELETE FROM note WHERE id = 12345"); });
    noteCount(*pool);
    EXPECT_EQ(noteCalls, 1);

    // One transaction that changes both tables calls each observer once. Row 1 is still there from
    // the first write, so the delete really removes something.
    pool->write([](const Connection& c) {
        c.execute("INSERT INTO other (x) VALUES (1)");
        c.execute("DELETE FROM note WHERE id = 1");
    });
    EXPECT_EQ(noteCalls, 2);
    EXPECT_EQ(otherCalls, 1);

    noteToken.cancel();
    pool->write([](const Connection& c) { c.execute("INSERT INTO note (body) VALUES ('e')"); });
    EXPECT_EQ(noteCalls, 2);
}

TEST_P(DatabasePoolTest, DestroyingTheTokenEndsTheObservation) {
    int calls = 0;
    {
        // The inner block ends the token's life before the second write, which must then go
        // unheard.
        auto token = pool->observe({"note"}, [&] { ++calls; });
        pool->write([](const Connection& c) { c.execute("INSERT INTO note (body) VALUES ('a')"); });
    }
    pool->write([](const Connection& c) { c.execute("INSERT INTO note (body) VALUES ('b')"); });
    EXPECT_EQ(calls, 1);
}

TEST_P(DatabasePoolTest, ReadsAndWritesFromManyThreadsAllLand) {
    constexpr int threads = 8;
    constexpr int writesPerThread = 25;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < writesPerThread; ++i) {
                // Each write is followed by a read on the same thread, so reads and writes of all
                // eight threads overlap. No insert may be lost or fail on a busy database: 8
                // threads times 25 writes must leave 200 rows.
                pool->write([](const Connection& c) { c.execute("INSERT INTO note (body) VALUES ('x')"); });
                noteCount(*pool);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(noteCount(*pool), threads * writesPerThread);
}

TEST_P(DatabasePoolTest, CachedStatementsAreKeptAndEndWithTheirTransaction) {
    pool->write([](const Connection& c) {
        for (const char* body : {"a", "b", "c"}) c.execute("INSERT INTO note (body) VALUES (?)", {body});
    });
    const char* sql = "SELECT body FROM note ORDER BY id";
    // Kept only to compare addresses: the same SQL must give the same statement object in a later
    // read.
    const Statement* kept = nullptr;
    // Left in the middle of its rows: the transaction still ends.
    pool->read([&](const Connection& c) {
        Statement& statement = c.cached(sql);
        kept = &statement;
        ASSERT_TRUE(statement.step());
    });
    pool->write([](const Connection& c) { c.execute("INSERT INTO note (body) VALUES ('d')"); });
    pool->read([&](const Connection& c) {
        Statement& statement = c.cached(sql);
        EXPECT_EQ(&statement, kept);
        int rows = 0;
        while (statement.step()) ++rows;
        // Three first rows and the one added since. Had the statement not been reset when the
        // earlier read ended, it would have gone on after its first row.
        EXPECT_EQ(rows, 4);
        // Another slot is another statement of the same text.
        EXPECT_NE(&c.cached(sql, 1), &statement);
    });
}

TEST_P(DatabasePoolTest, KeptStatementsSeeLaterWritesAndAChangedTable) {
    // Counts and reads keep their statements from one use to the next.
    EXPECT_EQ(noteCount(*pool), 0);
    pool->write([](const Connection& c) { c.execute("INSERT INTO note (body) VALUES ('a')"); });
    EXPECT_EQ(noteCount(*pool), 1);

    const auto readColumn = [&](const char* name) {
        return pool->read([&](const Connection& c) {
            // Selecting every column lets the kept statement's result change shape when the table
            // does.
            Statement& statement = c.cached("SELECT * FROM note");
            const Connection::ResetAfterUse reset(statement);
            EXPECT_TRUE(statement.step());
            // Looked up after the step, because that is when SQLite prepares an outdated statement
            // again. A place found earlier could belong to the old table.
            const auto index = statement.columnIndex(name);
            return index ? std::optional(statement.text(*index)) : std::nullopt;
        });
    };
    EXPECT_EQ(readColumn("body"), "a");
    EXPECT_EQ(readColumn("tag"), std::nullopt);
    // SQLite prepares the kept statement again for the new table: its
    // columns are read by their new places.
    pool->write([](const Connection& c) {
        // The new column comes first, so body moves from place 1 to place 2. A remembered place
        // would now read the id.
        c.executeScript(
            "CREATE TABLE note_next (tag TEXT, id INTEGER PRIMARY KEY, body TEXT);"
            "INSERT INTO note_next SELECT 'red', id, body FROM note;"
            "DROP TABLE note; ALTER TABLE note_next RENAME TO note;");
    });
    EXPECT_EQ(readColumn("body"), "a");
    EXPECT_EQ(readColumn("tag"), "red");
}

// The parameter is true for a pool on disk and false for one in memory; the lambda puts that into
// the test names.
INSTANTIATE_TEST_SUITE_P(OnDiskAndInMemory, DatabasePoolTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "OnDisk" : "InMemory"; });

TEST(DatabasePoolOnDiskTest, RunsInWALModeAndReadsSeeTheLastCommit) {
    testsupport::TempDir dir;
    DatabasePool pool(dir.path() / "wal.sqlite", testConfiguration());
    createTables(pool);
    EXPECT_EQ(pool.read([](const Connection& c) {
        auto s = c.prepare("PRAGMA journal_mode");
        s.step();
        return s.text(0);
    }),
              "wal");
    pool.write([](const Connection& c) { c.execute("INSERT INTO note (body) VALUES ('a')"); });
    EXPECT_EQ(noteCount(pool), 1);
    // The log file lies beside the database while the pool is open, which shows that the commit
    // went through it.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "wal.sqlite-wal"));
}

TEST(DatabasePoolOnDiskTest, AReadBesideAnOpenWriteSeesTheStateBeforeIt) {
    testsupport::TempDir dir;
    DatabasePool pool(dir.path() / "snapshot.sqlite", testConfiguration());
    createTables(pool);
    pool.write([&](const Connection& c) {
        c.execute("INSERT INTO note (body) VALUES ('uncommitted')");
        // This read runs inside the write's callback, before the commit. It must neither wait for
        // the write, which would never end, nor see its row.
        EXPECT_EQ(noteCount(pool), 0);
    });
    EXPECT_EQ(noteCount(pool), 1);
}

TEST(DatabasePoolOnDiskTest, ReadingConnectionsCannotWrite) {
    testsupport::TempDir dir;
    DatabasePool pool(dir.path() / "ro.sqlite", testConfiguration());
    createTables(pool);
    EXPECT_THROW(pool.read([](const Connection& c) { c.execute("INSERT INTO note (body) VALUES ('a')"); }),
                 DatabaseError);
}

TEST(DatabasePoolOnDiskTest, AFileThatIsNotADatabaseFailsAndIsLeftUntouched) {
    testsupport::TempDir dir;
    const auto path = dir.path() / "garbage.sqlite";
    std::string garbage(8192, '\0');
    // A fixed pattern whose first byte is 7, so it cannot be taken for the header of an SQLite
    // file, and a failure repeats the same way.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    std::ofstream(path, std::ios::binary) << garbage;

    try {
        DatabasePool pool(path, testConfiguration());
        FAIL() << "opened a file that is not a database";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.resultCode(), SQLITE_NOTADB);
        // The message has to name the path, so that a user can tell which file was refused.
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(readBytes(path), garbage);
}

TEST(DatabasePoolOnDiskTest, APathThatCannotBeOpenedFailsWithAClearError) {
    testsupport::TempDir dir;
    try {
        DatabasePool pool(dir.path(), testConfiguration());  // a folder, not a file
        FAIL() << "opened a folder as a database";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.resultCode(), SQLITE_CANTOPEN);
        EXPECT_NE(std::string(error.what()).find(dir.path().string()), std::string::npos) << error.what();
    }
}

TEST(DatabasePoolOnDiskTest, PreparationRunsBeforeTheSwitchToWALAndItsErrorLeavesTheFileAsItWas) {
    testsupport::TempDir dir;
    const auto path = dir.path() / "prepared.sqlite";
    {
        // Opened without the pool, so the file starts in SQLite's default rollback journal mode.
        // The block closes the connection before the bytes are read for comparison.
        Connection plain(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
        plain.executeScript(
            "CREATE TABLE note (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO note VALUES (1, 'a');");
    }
    const std::string before = readBytes(path);
    // Asks the writing connection outside a transaction, so the same helper works within the
    // preparation callback and after it.
    const auto journalMode = [](DatabasePool& pool) {
        return pool.writeWithoutTransaction([](const Connection& c) {
            auto s = c.prepare("PRAGMA journal_mode");
            s.step();
            return s.text(0);
        });
    };
    // The callback gets the pool while its constructor is still running, and what it throws leaves
    // the constructor. Switching to WAL rewrites bytes in the file's header, so the equal bytes
    // afterwards prove that the switch had not happened.
    EXPECT_THROW(DatabasePool(path, testConfiguration(),
                              [&](DatabasePool& pool) {
                                  EXPECT_EQ(journalMode(pool), "delete");
                                  throw std::runtime_error("refused");
                              }),
                 std::runtime_error);
    EXPECT_EQ(readBytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(path.string() + "-wal"));

    DatabasePool pool(path, testConfiguration(),
                      [&](DatabasePool& p) { EXPECT_EQ(journalMode(p), "delete"); });
    EXPECT_EQ(journalMode(pool), "wal");
    EXPECT_EQ(noteCount(pool), 1);
}

TEST(DatabasePoolOnDiskTest, AWriteCanLeaveTheCheckpointToAReadingConnection) {
    testsupport::TempDir dir;
    const auto path = dir.path() / "log.sqlite";
    DatabasePool pool(path, testConfiguration());
    createTables(pool);
    // Well over the thousand pages after which a commit copies the log.
    const auto fill = [](const Connection& c) {
        // Each row holds 6000 characters of random hex, more than a page of 4096 bytes, so 1500
        // rows add well over 1500 pages.
        c.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
            "INSERT INTO note (body) SELECT hex(randomblob(3000)) FROM n");
    };
    // Measures the main file only. Commits first go to the separate log, so this size grows only
    // when the log is copied back.
    const auto fileSize = [&] { return std::filesystem::file_size(path); };
    const auto before = fileSize();
    // A short log stays until it is worth copying.
    pool.writeLeavingCheckpoint(
        [](const Connection& c) { c.execute("INSERT INTO note (body) VALUES ('x')"); });
    // A checkpoint with too little to copy still reports success and leaves the main file as it
    // is.
    EXPECT_TRUE(pool.checkpoint());
    EXPECT_EQ(fileSize(), before);
    pool.writeLeavingCheckpoint(fill);
    EXPECT_EQ(fileSize(), before);
    // The single row and the 1500 are visible although the main file has not grown: reads take
    // them from the log.
    EXPECT_EQ(noteCount(pool), 1501);
    EXPECT_TRUE(pool.checkpoint());
    const auto copied = fileSize();
    EXPECT_GT(copied, before + 1500 * 4096);
    // Plain writes copy the log at their commit again.
    pool.write(fill);
    EXPECT_GT(fileSize(), copied + 1500 * 4096);
    // A pool in memory has no log to copy, and the call still reports success.
    EXPECT_TRUE(DatabasePool(testConfiguration()).checkpoint());
}
