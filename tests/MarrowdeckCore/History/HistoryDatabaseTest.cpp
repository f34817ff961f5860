/*
 * Opens history databases on disk and in memory and checks what opening leaves behind: schema,
 * migration log, file modes and, for refused files, the untouched bytes. The helpers in the
 * anonymous namespace read the database through its writer, while plain connections and pools
 * build files that the class under test must judge. Tests that reopen a file let the earlier
 * handle go out of scope first, so that the file is settled before it is hashed or opened again.
 * The later tests turn to the rules the schema enforces on rows: constraints, defaults, the link
 * from items to folders and the full-text index.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <fstream>
#include <iterator>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/Database/DatabaseMigrator.h"
#include "MarrowdeckCore/History/ContentHash.h"
#include "MarrowdeckCore/History/HistoryFileError.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "support/CoreTestSupport.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

// Gives only the nine permission bits, so a folder set to 01777 reads as 0777. A path that cannot
// be examined gives 0, which no expectation here accepts, so a missing file fails the test instead
// of passing unnoticed.
unsigned mode(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return 0;
    return status.st_mode & 0777;
}

// Lists schema objects of one type in name order, which lets the callers compare against a sorted
// literal list. Names that start with sqlite_ are SQLite's own, such as the automatic indexes
// behind UNIQUE columns, and are left out.
std::vector<std::string> names(const HistoryDatabase& database, const char* type) {
    return database.writer().read([&](const Connection& c) {
        std::vector<std::string> result;
        auto s = c.prepare(
            "SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' ORDER BY name");
        s.bind({type});
        while (s.step()) result.push_back(s.text(0));
        return result;
    });
}

std::vector<std::string> appliedMigrations(const HistoryDatabase& database) {
    return database.writer().read([](const Connection& c) { return DatabaseMigrator::appliedMigrations(c); });
}

void write(const HistoryDatabase& database, const char* sql, const DatabaseArguments& arguments = {}) {
    database.writer().write([&](const Connection& c) { c.execute(sql, arguments); });
}

// The phrase must bring its own double quotes, as in "\"alpha\"", because MATCH parses the bound
// text as a query expression and the quotes make it one literal string.
std::int64_t ftsMatches(const HistoryDatabase& database, const char* phrase) {
    return queryInteger(database, "SELECT COUNT(*) FROM item_fts WHERE item_fts MATCH ?", {phrase});
}

// A file that cannot be opened gives an empty string, not an error. Binary mode and the stream
// buffer iterators keep each byte as it is, with no skipping of white space.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What opening may not change: the file's bytes (by their hash) and which
// companion files lie beside it.
struct FileState {
    // The hash covers the whole main file, header included. Switching a database to WAL rewrites
    // version bytes in that header, so even a change of journal mode without any new row shows up
    // here.
    std::string hash;
    // Filled in the fixed order of the suffix list in fileState, so two equal sets of companion
    // files compare equal as vectors.
    std::vector<std::string> companions;
    bool operator==(const FileState&) const = default;
};

FileState fileState(const std::filesystem::path& file) {
    FileState state{ContentHasher::imageHash(readBytes(file)), {}};
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (std::filesystem::exists(file.string() + suffix)) state.companions.push_back(suffix);
    }
    return state;
}

// GoogleTest finds this by argument-dependent lookup when a comparison of two states fails, so it
// has to stay in the namespace of FileState. Without it the failure message would show raw object
// bytes.
void PrintTo(const FileState& state, std::ostream* out) {
    *out << state.hash << " with " << testing::PrintToString(state.companions);
}

// Runs a script on the file through a plain connection, in the journal mode
// that the script sets (the default is a rollback journal).
void runScript(const std::filesystem::path& file, const char* script) {
    // The connection lives only as long as this call, so the file is closed again before a caller
    // takes its state or opens it as a history. The create flag lets the scripts start from no
    // file at all.
    Connection connection(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
    connection.executeScript(script);
}

}  // namespace

// The tables are checked for presence only, since the full-text table brings further tables of its
// own. Triggers, indexes and migrations are compared as complete lists, so adding one to the
// schema means adding it here as well.
TEST(HistoryDatabaseTest, ANewFileGetsTheWholeSchemaAndEveryMigration) {
    testsupport::TempDir dir;
    HistoryDatabase database(dir.path() / "history.sqlite");
    const auto tables = names(database, "table");
    for (const char* table : {"folder", "item", "saved_item", "item_fts", "item_fts_data", "migration_log"}) {
        EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end()) << table;
    }
    EXPECT_EQ(names(database, "trigger"),
              (std::vector<std::string>{"__item_fts_ad", "__item_fts_ai", "__item_fts_au"}));
    EXPECT_EQ(names(database, "index"),
              (std::vector<std::string>{
                  "item_on_app_kind_lastUsedAt", "item_on_app_lastUsedAt", "item_on_createdAt_afterUse",
                  "item_on_folderID", "item_on_lastUsedAt", "item_on_lastUsedAt_pinned",
                  "item_on_ocrTextTail", "item_on_originalFileNameTail", "item_on_screenshotApp_lastUsedAt",
                  "item_on_sourceAppNameTail", "item_on_textTail"}));
    EXPECT_EQ(appliedMigrations(database),
              (std::vector<std::string>{"v1", "v2-saved-items", "v3-copy-count", "v4-search-indexes",
                                        "v5-app-indexes", "v6-tail-indexes", "v7-app-kind-indexes",
                                        "v8-app-kind-index"}));
    // SQLite keeps this setting per connection, not in the file. The tests on unknown folders and
    // on deleting a folder depend on it being on for the writer.
    EXPECT_EQ(queryInteger(database, "PRAGMA foreign_keys"), 1);
}

TEST(HistoryDatabaseTest, CreatesMissingFoldersAndKeepsEverythingPrivate) {
    testsupport::TempDir dir;
    const auto folder = dir.path() / "a" / "b" / "Stashwell";
    const auto file = folder / "history.sqlite";
    // With the mask at zero, nothing is removed from the modes that the code asks for. The private
    // modes below must therefore come from the database code itself, not from a strict mask in the
    // environment of the test run.
    const auto oldMask = ::umask(0);
    {
        HistoryDatabase database(file);
        // A committed write makes sure that the WAL and its shared-memory file exist. Their modes
        // are checked inside this scope because SQLite normally deletes both when the last
        // connection closes.
        write(database,
              "INSERT INTO folder (id, name, createdAt) VALUES ('F', 'x', '2024-01-01 00:00:00.000')");
        EXPECT_EQ(mode(file), 0600u);
        EXPECT_EQ(mode(file.string() + "-wal"), 0600u);
        EXPECT_EQ(mode(file.string() + "-shm"), 0600u);
        EXPECT_EQ(mode(folder), 0700u);
    }
    ::umask(oldMask);
}

// The two folders differ in mode: 0755 is expected to be tightened to 0700, while 01777, the usual
// mode of a shared temporary folder, has to keep its access bits. The database file inside the
// shared folder still has to be private.
TEST(HistoryDatabaseTest, AnExistingOwnFolderIsClosedButASharedStickyFolderIsLeftAlone) {
    testsupport::TempDir dir;
    const auto own = dir.path() / "own";
    const auto shared = dir.path() / "shared";
    std::filesystem::create_directory(own);
    std::filesystem::create_directory(shared);
    ::chmod(own.c_str(), 0755);
    ::chmod(shared.c_str(), 01777);
    HistoryDatabase first(own / "history.sqlite");
    HistoryDatabase second(shared / "history.sqlite");
    EXPECT_EQ(mode(own), 0700u);
    EXPECT_EQ(mode(shared), 0777u);
    EXPECT_EQ(mode(shared / "history.sqlite"), 0600u);
}

TEST(HistoryDatabaseTest, AFolderThatCannotBeCreatedThrowsTheFileSystemError) {
    testsupport::TempDir dir;
    // A regular file stands where a parent folder would be needed, so creating "sub" below it must
    // fail. The error of the file system library has to reach the caller unchanged, not wrapped as
    // a DatabaseError.
    std::ofstream(dir.path() / "plain-file") << "x";
    EXPECT_THROW(HistoryDatabase(dir.path() / "plain-file" / "sub" / "history.sqlite"),
                 std::filesystem::filesystem_error);
}

TEST(HistoryDatabaseTest, AFileThatIsNotADatabaseThrowsAndIsNeverRewritten) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "history.sqlite";
    // The text is long enough to fill the 100-byte header that SQLite reads first, so the file is
    // judged by its content. A file of zero length would count as a new database, as
    // AnEmptyFileBecomesANewHistory shows.
    const std::string garbage = "This is the user's own file, not a database.\n" + std::string(5000, 'z');
    std::ofstream(file, std::ios::binary) << garbage;
    try {
        HistoryDatabase database(file);
        // FAIL returns from the test at once, so the comparison of bytes after the handler runs
        // only if opening threw. An exception of another type is not caught here and fails the
        // test too.
        FAIL() << "opened garbage";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.resultCode(), SQLITE_NOTADB);
        EXPECT_NE(std::string(error.what()).find("not a database"), std::string::npos) << error.what();
    }
    EXPECT_EQ(readBytes(file), garbage);
}

// Each case builds a file, records its state, tries to open it and compares the state again. The
// kind and the exact message are both checked, which separates a file of some other program from a
// history that is merely too new.
TEST(HistoryDatabaseTest, AFileThatIsNotAHistoryOfThisVersionIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        HistoryFileError::Kind kind;
        const char* message;
    };
    const char* foreign = "This file is not a Stashwell history.";
    const char* newer = "This history was written by a newer version of Stashwell.";
    // Starts from a real history with all its known migrations and adds one unknown identifier to
    // the log. That mixture is what makes it a newer version; a log with unknown names alone, as
    // in the '0001_initial' case, counts as no history.
    const auto newerHistory = [](const std::filesystem::path& file) {
        HistoryDatabase database(file);
        database.writer().write([](const Connection& c) {
            insertRecord(c, textItem("kept"));
            c.execute("INSERT INTO migration_log (identifier) VALUES ('v9-from-the-future')");
        });
    };
    const std::vector<Case> cases{
        {"another program's database",
         [](const auto& file) {
             runScript(file, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine');");
         },
         HistoryFileError::Kind::notAHistory, foreign},
        {"another program's database in WAL mode",
         [](const auto& file) {
             // The WAL variant matters because merely opening such a file can create companions
             // beside it. The comparison of states demands that none are left behind after the
             // refusal.
             runScript(file,
                       "PRAGMA journal_mode = WAL; CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES "
                       "('x');");
         },
         HistoryFileError::Kind::notAHistory, foreign},
        {"a migration log of other names",
         [](const auto& file) {
             runScript(file,
                       "CREATE TABLE migration_log (identifier TEXT NOT NULL PRIMARY KEY);"
                       "INSERT INTO migration_log VALUES ('0001_initial'); CREATE TABLE notes (body TEXT);");
         },
         HistoryFileError::Kind::notAHistory, foreign},
        {"a history from a newer version", newerHistory, HistoryFileError::Kind::newerVersion, newer},
        {"a history from a newer version, rollback journal",
         [&](const auto& file) {
             newerHistory(file);
             // Takes the newer history out of WAL mode. If opening switched the journal mode
             // before it looked at the migration log, the header would change and the hash would
             // differ, which the plain WAL case could not reveal.
             runScript(file, "PRAGMA journal_mode = DELETE;");
         },
         HistoryFileError::Kind::newerVersion, newer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the main file and the companions of one case from
        // reaching the next.
        testsupport::TempDir dir;
        const auto file = dir.path() / "history.sqlite";
        c.make(file);
        const FileState before = fileState(file);
        try {
            HistoryDatabase database(file);
            // Does not return, unlike FAIL, so the state of the file is still compared and the
            // remaining cases still run.
            ADD_FAILURE() << "opened";
        } catch (const HistoryFileError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(fileState(file), before);
    }
}

// Covers a file that passes the check of its log but breaks while it is being brought up to date.
// The rollback journal mode makes the hash sensitive to an early switch to WAL, and the removed
// log entry makes the migration run again, where it meets an index name already in use on another
// column.
TEST(HistoryDatabaseTest, AFailedMigrationLeavesAFileInRollbackModeAsItWas) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "history.sqlite";
    {
        HistoryDatabase database(file);
        database.writer().write([](const Connection& c) { insertRecord(c, textItem("kept")); });
    }
    // A history that lacks the last migration and holds a clashing index.
    runScript(file,
              "PRAGMA journal_mode = DELETE; DROP INDEX item_on_app_lastUsedAt;"
              "CREATE INDEX item_on_app_lastUsedAt ON item(id);"
              "DELETE FROM migration_log WHERE identifier = 'v5-app-indexes';");
    // Taken after the script has closed its connection, so the state already contains the altered
    // index and log. Only what the failed opening does can make a difference.
    const FileState before = fileState(file);
    EXPECT_THROW(HistoryDatabase database(file), DatabaseError);
    EXPECT_EQ(fileState(file), before);
}

TEST(HistoryDatabaseTest, AnEmptyFileBecomesANewHistory) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "history.sqlite";
    // Opening and closing the stream leaves a file of zero bytes, which SQLite accepts as a
    // database without tables. With no foreign tables to protect, the full set of migrations is
    // expected to run.
    std::ofstream(file, std::ios::binary).close();
    HistoryDatabase database(file);
    EXPECT_EQ(appliedMigrations(database).size(), 8u);
    EXPECT_EQ(firstText(database, "PRAGMA journal_mode"), "wal");
}

TEST(HistoryDatabaseTest, AForeignDatabaseWithTablesOfOurNamesIsRefusedAndKeepsItsData) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "history.sqlite";
    {
        // A bare pool is used because HistoryDatabase would create its own schema. The scope
        // closes the pool before the file is opened as a history.
        DatabasePool other(file, DatabaseConfiguration{"other"});
        other.write([](const Connection& c) {
            // The table has the name of one of ours but a different column, and there is no
            // migration log. A matching table name alone must not be enough to pass as a history.
            c.executeScript("CREATE TABLE item (mine TEXT); INSERT INTO item VALUES ('keep me');");
        });
    }
    try {
        HistoryDatabase database(file);
        FAIL() << "migrated a foreign database";
    } catch (const HistoryFileError& error) {
        EXPECT_EQ(std::string(error.what()), "This file is not a Stashwell history.");
    }
    DatabasePool other(file, DatabaseConfiguration{"other"});
    // Two things are checked through a fresh pool: the foreign row is still there, and neither
    // 'folder' nor 'migration_log' exists, so the refusal came without leaving any part of our
    // schema behind.
    other.read([](const Connection& c) {
        EXPECT_EQ(c.integer("SELECT COUNT(*) FROM item WHERE mine = 'keep me'"), 1);
        EXPECT_EQ(c.integer("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('folder', 'migration_log')"),
                  0);
    });
}

TEST(HistoryDatabaseTest, ReopeningRunsOnlyTheMissingMigrations) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "history.sqlite";
    {
        HistoryDatabase database(file);
        // This row is stored before the schema is cut back, so the later migrations have to run
        // over existing data and not just over empty tables.
        database.writer().write([](const Connection& c) { insertRecord(c, textItem("old")); });
        // Take the file back to the first version of the schema.
        database.writer().writeWithoutTransaction([](const Connection& c) {
            // Schema and log have to be cut back together. An index left in place could clash with
            // the migration that creates it, and a log entry left in place would keep its
            // migration from running.
            c.executeScript(
                "DROP TABLE saved_item; ALTER TABLE item DROP COLUMN copyCount;"
                "DROP INDEX item_on_lastUsedAt_pinned; DROP INDEX item_on_createdAt_afterUse;"
                "DROP INDEX item_on_app_lastUsedAt; DROP INDEX item_on_screenshotApp_lastUsedAt;"
                "DROP INDEX item_on_app_kind_lastUsedAt;"
                "DROP INDEX item_on_textTail; DROP INDEX item_on_ocrTextTail;"
                "DROP INDEX item_on_sourceAppNameTail; DROP INDEX item_on_originalFileNameTail;"
                "DELETE FROM migration_log WHERE identifier != 'v1';");
        });
    }
    {
        HistoryDatabase database(file);
        EXPECT_EQ(appliedMigrations(database),
                  (std::vector<std::string>{"v1", "v2-saved-items", "v3-copy-count", "v4-search-indexes",
                                            "v5-app-indexes", "v6-tail-indexes", "v7-app-kind-indexes",
                                            "v8-app-kind-index"}));
        // The column was dropped together with its value, so this 1 can only come from the
        // migration that adds the column again and gives the old row its count.
        EXPECT_EQ(queryInteger(database, "SELECT copyCount FROM item"), 1);
        EXPECT_EQ(queryInteger(database, "SELECT COUNT(*) FROM saved_item"), 0);
    }
    // A third opening finds the log complete. Eight entries and still one item show that nothing
    // was applied twice.
    HistoryDatabase again(file);
    EXPECT_EQ(appliedMigrations(again).size(), 8u);
    EXPECT_EQ(queryInteger(again, "SELECT COUNT(*) FROM item"), 1);
}

// Builds a history whose rows differ in chosen fields, removes the search indexes and their log
// entries, and opens it again. Each count below then has one known answer from the loop.
TEST(HistoryDatabaseTest, SearchIndexesJoinAnExistingHistoryWithoutTouchingItsRows) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "history.sqlite";
    // Includes the rowid as well as the id, so a migration that copied the table and renumbered
    // its rows would be noticed.
    const char* rows = "SELECT group_concat(rowid || ':' || id || ':' || isPinned, ',') FROM item";
    std::string before;
    {
        HistoryDatabase database(file);
        database.writer().write([](const Connection& c) {
            for (int i = 0; i < 5; ++i) {
                auto item = i == 2 ? imageItem("Team Chat – window") : textItem("kept " + std::to_string(i));
                // Items 0, 2 and 4 are pinned, which gives the 3 expected from the index of pinned
                // rows; deleting 'kept 1' does not disturb that. Likewise only item 4 has a
                // creation time later than its last use.
                item.isPinned = i % 2 == 0;
                if (i == 4) item.createdAt = item.lastUsedAt + std::chrono::hours(1);
                if (i == 3) item.sourceAppName = "Team Chat";
                if (i == 2) item.originalFileName = "Team Chat – window";
                insertRecord(c, item);
            }
            // Leaves a gap in the rowids. Without a gap, a rebuilt table could receive the same
            // numbers again and the comparison would prove nothing.
            c.execute("DELETE FROM item WHERE text = 'kept 1'");
        });
        database.writer().writeWithoutTransaction([](const Connection& c) {
            c.executeScript(
                "DROP INDEX item_on_lastUsedAt_pinned; DROP INDEX item_on_createdAt_afterUse;"
                "DROP INDEX item_on_app_lastUsedAt; DROP INDEX item_on_screenshotApp_lastUsedAt;"
                "DROP INDEX item_on_app_kind_lastUsedAt;"
                "DROP INDEX item_on_textTail; DROP INDEX item_on_ocrTextTail;"
                "DROP INDEX item_on_sourceAppNameTail; DROP INDEX item_on_originalFileNameTail;"
                "DELETE FROM migration_log WHERE identifier IN ('v4-search-indexes', 'v5-app-indexes', "
                "'v6-tail-indexes', 'v7-app-kind-indexes', 'v8-app-kind-index');");
        });
        before = firstText(database, rows);
    }
    HistoryDatabase database(file);
    EXPECT_EQ(appliedMigrations(database).back(), "v8-app-kind-index");
    EXPECT_EQ(firstText(database, rows), before);
    // INDEXED BY makes SQLite reject the statement if the named index is missing or cannot serve
    // the query. These queries therefore test that the index exists and fits the condition,
    // besides counting rows.
    EXPECT_EQ(queryInteger(database,
                           "SELECT count(*) FROM item INDEXED BY item_on_lastUsedAt_pinned "
                           "WHERE isPinned = 1"),
              3);
    EXPECT_EQ(queryInteger(database,
                           "SELECT count(*) FROM item INDEXED BY item_on_createdAt_afterUse "
                           "WHERE createdAt > lastUsedAt"),
              1);
    // The expression has to match the indexed one for the index to apply. 'Team Chat' becomes
    // 'team chat' in lower case and 'teamchat' without spaces; an absent bundle ID becomes the
    // empty string through COALESCE.
    EXPECT_EQ(queryInteger(database,
                           "SELECT count(*) FROM item INDEXED BY item_on_app_lastUsedAt WHERE "
                           "REPLACE(LOWER(COALESCE(sourceAppName, '')), ' ', '') = 'teamchat' AND "
                           "LOWER(COALESCE(sourceBundleID, '')) = ''"),
              1);
    // Takes the part of the file name before the first ' – '. In 'Team Chat – window' the
    // separator starts at character 10, so the first 9 characters remain and reduce to 'teamchat'.
    // The separator appended inside INSTR guarantees a match, so a name without one is used whole.
    EXPECT_EQ(queryInteger(database,
                           "SELECT count(*) FROM item INDEXED BY item_on_screenshotApp_lastUsedAt WHERE "
                           "source IN ('screenshotFolder', 'screenshotClipboard') AND originalFileName IS "
                           "NOT NULL AND REPLACE(LOWER(SUBSTR(originalFileName, 1, INSTR(originalFileName "
                           "|| ' – ', ' – ') - 1)), ' ', '') = 'teamchat'"),
              1);
    // The index of screenshot names holds each row's kind.
    EXPECT_EQ(queryInteger(database,
                           "SELECT count(*) FROM pragma_index_info('item_on_screenshotApp_lastUsedAt') "
                           "WHERE name IN ('contentType', 'source')"),
              2);
    EXPECT_EQ(queryInteger(database,
                           "SELECT count(*) FROM item INDEXED BY item_on_screenshotApp_lastUsedAt WHERE "
                           "source IN ('screenshotFolder', 'screenshotClipboard') AND originalFileName IS "
                           "NOT NULL AND contentType = 'image'"),
              1);
    // The index of names and kinds holds the rows of one application and kind.
    EXPECT_EQ(queryInteger(database,
                           "SELECT count(*) FROM item INDEXED BY item_on_app_kind_lastUsedAt WHERE "
                           "REPLACE(LOWER(COALESCE(sourceAppName, '')), ' ', '') = 'teamchat' AND "
                           "LOWER(COALESCE(sourceBundleID, '')) = '' AND contentType = 'text' AND source = "
                           "(SELECT source FROM item WHERE text = 'kept 3')"),
              1);
    // Cuts the text at its first NUL character, or at its end thanks to the appended CHAR(0), then
    // takes the last two characters. For 'kept 3' the NUL is found at 7, six characters stay, and
    // the tail is ' 3'.
    EXPECT_EQ(
        firstText(database,
                  "SELECT group_concat(id, ',') FROM item INDEXED BY item_on_textTail WHERE text IS NOT "
                  "NULL AND LOWER(SUBSTR(SUBSTR(text, 1, INSTR(text || CHAR(0), CHAR(0)) - 1), -2)) = ' 3'"),
        firstText(database, "SELECT id FROM item WHERE text = 'kept 3'"));
    EXPECT_EQ(firstText(database, "PRAGMA integrity_check"), "ok");
}

TEST(HistoryDatabaseTest, DatabasesInMemoryAreIndependent) {
    // Without a path the database lives in memory. Both are open at the same time, so shared
    // storage would show the first one's row in the second.
    HistoryDatabase first;
    HistoryDatabase second;
    first.writer().write([](const Connection& c) { insertRecord(c, textItem("only in the first")); });
    EXPECT_EQ(queryInteger(first, "SELECT COUNT(*) FROM item"), 1);
    EXPECT_EQ(queryInteger(second, "SELECT COUNT(*) FROM item"), 0);
}

// Each case runs as one write that must fail with its own extended result code, which tells a
// CHECK from a UNIQUE or a foreign key violation. The plain code would be SQLITE_CONSTRAINT for
// all of them.
TEST(HistoryDatabaseTest, ConstraintsRejectBadRows) {
    HistoryDatabase database;
    const auto stored = textItem("stored");
    database.writer().write([&](const Connection& c) { insertRecord(c, stored); });

    struct Case {
        const char* name;
        std::function<void(const Connection&)> write;
        int extendedCode;
    };
    const std::vector<Case> cases{
        {"unknown content type",
         [](const Connection& c) {
             // The insert is valid and only the update after it breaks the rule. The final count
             // of 1 therefore also shows that a failed write takes back the statements that had
             // already succeeded.
             insertRecord(c, textItem("x"));
             c.execute("UPDATE item SET contentType = 'video' WHERE text = 'x'");
         },
         SQLITE_CONSTRAINT_CHECK},
        {"duplicate content hash",
         [&](const Connection& c) {
             // A new item with the text of the stored one has the same content hash, and the hash
             // must be unique. A clash of primary keys would give a different extended code.
             auto copy = textItem("stored");
             insertRecord(c, copy);
         },
         SQLITE_CONSTRAINT_UNIQUE},
        {"unknown folder",
         [](const Connection& c) {
             auto item = textItem("y");
             item.folderID = "NO-SUCH-FOLDER";
             insertRecord(c, item);
         },
         SQLITE_CONSTRAINT_FOREIGNKEY},
        {"credential with a value",
         [](const Connection& c) {
             // The kind decides whether a value may be stored: a credential with a value is
             // refused here, while the next test stores a snippet with one.
             c.execute(
                 "INSERT INTO saved_item (id, kind, value, createdAt) VALUES ('S', 'credential', 'secret', "
                 "?)",
                 {at()});
         },
         SQLITE_CONSTRAINT_CHECK},
    };
    for (const auto& testCase : cases) {
        try {
            database.writer().write(testCase.write);
            ADD_FAILURE() << testCase.name << " was accepted";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.extendedResultCode(), testCase.extendedCode)
                << testCase.name << ": " << error.what();
        }
    }
    EXPECT_EQ(queryInteger(database, "SELECT COUNT(*) FROM item"), 1);
}

TEST(HistoryDatabaseTest, ASavedItemWithoutTitleGetsTheEmptyTitle) {
    HistoryDatabase database;
    write(database, "INSERT INTO saved_item (id, kind, value, createdAt) VALUES ('S', 'snippet', 'v', ?)",
          {at()});
    // Comparing with '' would not match NULL, so the count of 1 shows that the omitted column
    // received a real empty string.
    EXPECT_EQ(queryInteger(database, "SELECT COUNT(*) FROM saved_item WHERE title = ''"), 1);
}

// The item has to outlive its folder. One row with a NULL folderID proves both that the delete did
// not cascade to the item and that the reference was cleared.
TEST(HistoryDatabaseTest, DeletingAFolderUnfilesItsItems) {
    HistoryDatabase database;
    write(database, "INSERT INTO folder (id, name, createdAt) VALUES ('F', 'Work', ?)", {at()});
    auto item = textItem("filed");
    item.folderID = "F";
    database.writer().write([&](const Connection& c) { insertRecord(c, item); });
    write(database, "DELETE FROM folder WHERE id = 'F'");
    EXPECT_EQ(queryInteger(database, "SELECT COUNT(*) FROM item WHERE folderID IS NULL"), 1);
}

TEST(HistoryDatabaseTest, TheFullTextIndexFollowsEveryChangeOfARow) {
    HistoryDatabase database;
    auto item = textItem("alpha text");
    database.writer().write([&](const Connection& c) { insertRecord(c, item); });
    EXPECT_EQ(ftsMatches(database, "\"alpha\""), 1);

    // One update for each indexed column. There is a single row, so no WHERE is needed, and the
    // phrases are in lower case although 'Delta App' is not, which also relies on the tokenizer
    // folding case.
    const std::vector<std::pair<const char*, const char*>> columns{
        {"UPDATE item SET text = 'bravo words'", "\"bravo\""},
        {"UPDATE item SET ocrText = 'charlie seen'", "\"charlie\""},
        {"UPDATE item SET sourceAppName = 'Delta App'", "\"delta\""},
        {"UPDATE item SET originalFileName = 'echo.png'", "\"echo\""},
    };
    for (const auto& [update, phrase] : columns) {
        write(database, update);
        EXPECT_EQ(ftsMatches(database, phrase), 1) << update;
    }
    // Finding new words is not enough: the entries of the replaced text must go as well, or a
    // search would return rows that no longer contain the word.
    EXPECT_EQ(ftsMatches(database, "\"alpha\""), 0);
    write(database, "UPDATE item SET text = 'foxtrot'");
    EXPECT_EQ(ftsMatches(database, "\"bravo\""), 0);
    write(database, "DELETE FROM item");
    EXPECT_EQ(ftsMatches(database, "\"foxtrot\""), 0);
    // 'delta' came from the application name, so this shows that deleting the row removes the
    // entries of its other columns and not just those of the text.
    EXPECT_EQ(ftsMatches(database, "\"delta\""), 0);
}
