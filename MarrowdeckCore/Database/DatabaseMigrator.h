#pragma once
// Named schema migrations, applied once each, in the order registered. The
// names of applied migrations are kept in the table "migration_log" of the
// database itself.
#include <functional>
#include <string>
#include <vector>

#include "MarrowdeckCore/Database/DatabasePool.h"

namespace marrowdeck {

class DatabaseMigrator {
public:
    using Migrate = std::function<void(const Connection&)>;

    void registerMigration(std::string identifier, Migrate migrate);

    // Runs every registered migration that the database has not recorded,
    // each in its own transaction that also records its name. Foreign keys
    // are off while a migration runs and the whole database is checked
    // before it commits. The first failure is thrown; migrations committed
    // before it stay applied, nothing of the failing one remains.
    void migrate(DatabasePool& pool) const;

    // Whether a migration of that name is registered.
    bool isRegistered(const std::string& identifier) const;

    // The names recorded as applied, in the order they were applied.
    static std::vector<std::string> appliedMigrations(const Connection& connection);

private:
    struct Migration {
        std::string identifier;
        Migrate migrate;
    };
    std::vector<Migration> migrations_;
};

}  // namespace marrowdeck
