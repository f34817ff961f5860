#pragma once
// The open history database with its schema brought up to date. On disk it is
// a pool of one writing and up to five reading connections in WAL mode; without
// a location, a private database in memory that disappears with the object.
#include <filesystem>
#include <memory>
#include <optional>

#include "MarrowdeckCore/Database/DatabasePool.h"

namespace marrowdeck {

class HistoryDatabase {
public:
    // Creates the containing folder when missing (throwing the file system's
    // error when it cannot), opens the file and applies the migrations it
    // lacks (throwing DatabaseError when it cannot open the file, the file is
    // not a database, or a migration fails). A missing or empty file becomes a
    // new history; a database of another program, or a history that records
    // migrations this version does not know, is refused with HistoryFileError
    // before anything is written to it. The database file and its WAL
    // companions are made readable by the owner only, the folder too. A file
    // that cannot be opened, is refused or fails a migration is never deleted
    // or rewritten, nor left with companion files it did not have.
    explicit HistoryDatabase(const std::optional<std::filesystem::path>& location = std::nullopt);
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // The connections through which all reads, writes and observations go.
    DatabasePool& writer() const { return *writer_; }

    // The label by which the store's connections are named.
    static constexpr const char* label = "Marrowdeck.history";

private:
    std::unique_ptr<DatabasePool> writer_;
};

}  // namespace marrowdeck
