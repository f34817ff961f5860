#include "MarrowdeckCore/Database/DatabaseMigrator.h"

#include <algorithm>

#include <sqlite3.h>

#include "MarrowdeckCore/Database/DatabaseError.h"

namespace marrowdeck {

void DatabaseMigrator::registerMigration(std::string identifier, Migrate migrate) {
    migrations_.push_back({std::move(identifier), std::move(migrate)});
}

bool DatabaseMigrator::isRegistered(const std::string& identifier) const {
    return std::any_of(migrations_.begin(), migrations_.end(),
                       [&](const Migration& migration) { return migration.identifier == identifier; });
}

std::vector<std::string> DatabaseMigrator::appliedMigrations(const Connection& connection) {
    std::vector<std::string> applied;
    if (connection.integer(
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'migration_log'") == 0) {
        return applied;
    }
    auto statement = connection.prepare("SELECT identifier FROM migration_log ORDER BY rowid");
    while (statement.step()) applied.push_back(statement.text(0));
    return applied;
}

namespace {

void applyOne(const Connection& connection, const std::string& identifier,
              const DatabaseMigrator::Migrate& migrate) {
    connection.execute("BEGIN IMMEDIATE");
    // The log is created with the first migration, so that a file that
    // fails its first migration is left exactly as it was.
    connection.execute("CREATE TABLE IF NOT EXISTS migration_log (identifier TEXT NOT NULL PRIMARY KEY)");
    migrate(connection);
    connection.execute("INSERT INTO migration_log (identifier) VALUES (?)", {identifier});
    auto check = connection.prepare("PRAGMA foreign_key_check");
    if (check.step()) {
        throw DatabaseError(SQLITE_CONSTRAINT_FOREIGNKEY,
                            "FOREIGN KEY constraint failed in migration " + identifier);
    }
    connection.execute("COMMIT");
}

// Leaves the connection as a failed migration found it.
void restore(const Connection& connection, bool foreignKeys) noexcept {
    connection.rollBackIfOpen();
    if (foreignKeys) sqlite3_exec(connection.handle(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
}

}  // namespace

void DatabaseMigrator::migrate(DatabasePool& pool) const {
    const bool foreignKeys = pool.configuration().foreignKeys;
    pool.writeWithoutTransaction([&](const Connection& connection) {
        const auto applied = appliedMigrations(connection);
        for (const auto& migration : migrations_) {
            if (std::find(applied.begin(), applied.end(), migration.identifier) != applied.end()) continue;
            connection.execute("PRAGMA foreign_keys = OFF");
            try {
                applyOne(connection, migration.identifier, migration.migrate);
            } catch (const DatabaseError& error) {
                restore(connection, foreignKeys);
                throw DatabaseError(error.extendedResultCode(),
                                    "Migration " + migration.identifier + " failed: " + error.what());
            } catch (...) {
                restore(connection, foreignKeys);
                throw;
            }
            if (foreignKeys) connection.execute("PRAGMA foreign_keys = ON");
        }
    });
}

}  // namespace marrowdeck
