#include "MarrowdeckCore/History/HistoryDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "MarrowdeckCore/History/HistoryFileError.h"
#include "MarrowdeckCore/History/HistorySchema.h"
#include "MarrowdeckCore/History/ShortWordCandidates.h"

namespace marrowdeck {

namespace {

DatabaseConfiguration historyConfiguration() {
    DatabaseConfiguration configuration;
    configuration.label = HistoryDatabase::label;
    configuration.foreignKeys = true;
    // A search through a large history walks index pages that SQLite's
    // default cache of 2 MB keeps dropping and reading again.
    configuration.pageCacheKilobytes = 16 * 1024;
    configuration.connectionSetup = {fullTextTermsTable};
    return configuration;
}

// SQLite creates a new file with the process's umask; creating it ourselves
// first means the history is never readable by others, not even briefly.
void createPrivateFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

// Modes are set explicitly, whatever the umask; failures are ignored, the
// store works without them.
void restrictPermissions(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const auto path = file.string() + suffix;
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::chmod(path.c_str(), 0600);
    }
    // A shared folder such as a temporary folder (sticky bit) is not ours
    // to close.
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) == 0 &&
        status.st_uid == ::geteuid()) {
        ::chmod(folder.c_str(), 0700);
    }
}

// Refuses, before anything is written, a file that holds something other
// than a history this version can carry on: a file without any schema is a
// new history, one whose migration log starts with ours is a history, and
// that history is from a newer version when it records migrations this one
// does not know.
void requireHistory(const Connection& connection, const DatabaseMigrator& migrator,
                    const std::string& firstMigration) {
    if (connection.integer("SELECT count(*) FROM sqlite_master") == 0) return;
    const auto applied = DatabaseMigrator::appliedMigrations(connection);
    if (std::find(applied.begin(), applied.end(), firstMigration) == applied.end()) {
        throw HistoryFileError(HistoryFileError::Kind::notAHistory);
    }
    for (const auto& identifier : applied) {
        if (!migrator.isRegistered(identifier)) throw HistoryFileError(HistoryFileError::Kind::newerVersion);
    }
}

// A file cut short (a copy that stopped half way, a full disk) often opens
// well and fails only when a missing page is read, perhaps long after. Its
// header says how long it should be: SQLite trusts that length whenever the
// header's two change counters agree, so this costs one read of 100 bytes
// and tells the damage at once. A log beside the file may hold the pages a
// checkpoint cut short was writing: then SQLite reads them from there.
void requireWholeFile(const std::filesystem::path& file) {
    struct stat log {};
    if (::stat((file.string() + "-wal").c_str(), &log) == 0 && log.st_size > 0) return;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;  // opening the database reports that
    unsigned char header[100];
    const ssize_t got = ::pread(fd, header, sizeof header, 0);
    struct stat status {};
    const bool measured = ::fstat(fd, &status) == 0;
    ::close(fd);
    if (got != ssize_t(sizeof header) || !measured ||
        std::string_view(reinterpret_cast<const char*>(header), 16) !=
            std::string_view("SQLite format 3\0", 16))
        return;
    const auto number = [&](int at) {
        return std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 |
               std::uint32_t(header[at + 2]) << 8 | std::uint32_t(header[at + 3]);
    };
    const std::uint32_t rawPageSize = std::uint32_t(header[16]) << 8 | header[17];
    const std::uint64_t pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    const std::uint64_t pages = number(28);
    const bool headerSizeValid = pages > 0 && number(24) == number(92);
    if (headerSizeValid && pages * pageSize > std::uint64_t(status.st_size)) {
        throw DatabaseError(SQLITE_CORRUPT,
                            "database disk image is malformed: the file is shorter than its "
                            "header says at path: " +
                                file.string());
    }
}

}  // namespace

HistoryDatabase::HistoryDatabase(const std::optional<std::filesystem::path>& location) {
    const DatabaseMigrator migrator = historyMigrator();
    if (!location) {
        writer_ = std::make_unique<DatabasePool>(historyConfiguration());
        migrator.migrate(*writer_);
        return;
    }
    const auto folder = location->parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    createPrivateFile(*location);
    requireWholeFile(*location);
    // The file is checked and migrated before the switch to WAL rewrites its
    // header, so a file refused or failing a migration keeps every byte.
    writer_ = std::make_unique<DatabasePool>(*location, historyConfiguration(), [&](DatabasePool& pool) {
        pool.writeWithoutTransaction([&](const Connection& connection) {
            requireHistory(connection, migrator, historyFirstMigration);
        });
        migrator.migrate(pool);
    });
    restrictPermissions(*location);
}

}  // namespace marrowdeck
