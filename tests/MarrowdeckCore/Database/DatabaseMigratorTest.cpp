/*
 * Runs small migrations on a fresh pool and then looks at which names were recorded and which
 * tables exist. Together the tests fix the contract of migrate: migrations run in the order they
 * were registered, a recorded one is not run again, and one that throws is undone as a whole while
 * those before it stay.
 */
#include <gtest/gtest.h>

#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/Database/DatabaseMigrator.h"

using namespace marrowdeck;

namespace {

// Asks SQLite's own schema table, so the answer is 0 for a missing table instead of an error.
std::int64_t tableCount(const DatabasePool& pool, const char* name) {
    return pool.read([&](const Connection& c) {
        return c.integer("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {name});
    });
}

std::vector<std::string> applied(const DatabasePool& pool) {
    return pool.read([](const Connection& c) { return DatabaseMigrator::appliedMigrations(c); });
}

}  // namespace

TEST(DatabaseMigratorTest, AppliesEachMigrationOnceInOrder) {
    DatabasePool pool(DatabaseConfiguration{"test"});
    int runs = 0;
    DatabaseMigrator migrator;
    migrator.registerMigration("one", [&](const Connection& c) {
        ++runs;
        c.execute("CREATE TABLE a (x)");
    });
    migrator.registerMigration("two", [&](const Connection& c) {
        ++runs;
        c.execute("CREATE TABLE b (x)");
    });
    migrator.migrate(pool);
    // The second call finds both names recorded and runs nothing; otherwise runs would go past 2,
    // or creating table a again would throw.
    migrator.migrate(pool);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(applied(pool), (std::vector<std::string>{"one", "two"}));
}

TEST(DatabaseMigratorTest, AFailingMigrationLeavesNothingOfItselfAndKeepsEarlierOnes) {
    DatabasePool pool(DatabaseConfiguration{"test"});
    DatabaseMigrator migrator;
    migrator.registerMigration("one", [](const Connection& c) { c.execute("CREATE TABLE a (x)"); });
    migrator.registerMigration("two", [](const Connection& c) {
        // This statement succeeds, so the missing table b afterwards proves a rollback and not
        // just an early stop.
        c.execute("CREATE TABLE b (x)");
        c.execute("CREATE TABLE a (x)");  // already there
    });
    EXPECT_THROW(migrator.migrate(pool), DatabaseError);
    EXPECT_EQ(applied(pool), std::vector<std::string>{"one"});
    EXPECT_EQ(tableCount(pool, "b"), 0);
}

TEST(DatabaseMigratorTest, AFailedFirstMigrationLeavesTheDatabaseAsItWas) {
    DatabasePool pool(DatabaseConfiguration{"test"});
    DatabaseMigrator migrator;
    // The missing parenthesis makes this a syntax error.
    migrator.registerMigration("one", [](const Connection& c) { c.execute("CREATE TABLE a (x"); });
    EXPECT_THROW(migrator.migrate(pool), DatabaseError);
    // Even the table that records the migrations must not remain after a failed first run.
    EXPECT_EQ(tableCount(pool, "migration_log"), 0);
}

TEST(DatabaseMigratorTest, ForeignKeysAreOffDuringAMigrationButCheckedBeforeItCommits) {
    DatabasePool pool(DatabaseConfiguration{"test"});
    DatabaseMigrator migrator;
    migrator.registerMigration("tables", [](const Connection& c) {
        c.executeScript(
            "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
            "CREATE TABLE child (parentID INTEGER REFERENCES parent(id));");
    });
    // Violates the key in the middle and mends it before the end: allowed.
    migrator.registerMigration("mended", [](const Connection& c) {
        // With enforcement on, this row would be refused at once, because its parent comes only
        // with the next statement.
        c.execute("INSERT INTO child VALUES (7)");
        c.execute("INSERT INTO parent VALUES (7)");
    });
    // Row 8 never gets a parent, so the insert itself passes and the check before the commit
    // throws. The two earlier migrations remain applied.
    migrator.registerMigration("broken",
                               [](const Connection& c) { c.execute("INSERT INTO child VALUES (8)"); });
    EXPECT_THROW(migrator.migrate(pool), DatabaseError);
    EXPECT_EQ(applied(pool), (std::vector<std::string>{"tables", "mended"}));
    // Foreign keys are on again for normal writes.
    EXPECT_THROW(pool.write([](const Connection& c) { c.execute("INSERT INTO child VALUES (9)"); }),
                 DatabaseError);
}
