#pragma once
// The connections of one database. On disk: one writing connection and up to
// `maximumReaderCount` reading connections in WAL mode, so reads run beside a
// write and each sees a consistent snapshot. In memory: a single connection on
// which reads and writes take turns.
//
// Every operation runs on the caller's thread and blocks it; any thread may
// call. Writes run in one `BEGIN IMMEDIATE` transaction, reads in one deferred
// transaction; an exception from the work rolls the transaction back and is
// rethrown unchanged.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/Database/ObservationToken.h"

namespace marrowdeck {

struct DatabaseConfiguration {
    std::string label;
    bool foreignKeys = true;
    int maximumReaderCount = 5;
    // Each connection's page cache, at most; 0 leaves SQLite's default (2 MB).
    // It fills only with pages read, so a small database never uses it all.
    int pageCacheKilobytes = 0;
    // Statements run on every connection when it opens, before a reading
    // connection is made read-only: the connection's own temporary objects.
    std::vector<std::string> connectionSetup = {};
};

class DatabasePool {
public:
    // Work on a pool whose file is not yet switched to WAL.
    using Preparation = std::function<void(DatabasePool&)>;

    // Opens (creating when missing) the database file in WAL mode. Throws
    // DatabaseError naming the path when the file cannot be opened, is not a
    // database, or cannot be switched to WAL; the file is left as it was.
    // `prepare` runs first, through writeWithoutTransaction: switching to WAL
    // rewrites the file's header, so work that may refuse the file or fail
    // (checking what the file holds, migrations) leaves a file in another
    // journal mode as it was. Its error is thrown unchanged.
    DatabasePool(const std::filesystem::path& path, DatabaseConfiguration configuration,
                 const Preparation& prepare = {});
    // A new private database in memory.
    explicit DatabasePool(DatabaseConfiguration configuration);
    ~DatabasePool();
    DatabasePool(const DatabasePool&) = delete;
    DatabasePool& operator=(const DatabasePool&) = delete;

    const DatabaseConfiguration& configuration() const { return configuration_; }
    bool isInMemory() const { return !path_.has_value(); }
    // The file, when not in memory.
    const std::optional<std::filesystem::path>& path() const { return path_; }

    template <typename Work>
    auto read(Work&& work) const {
        return runReturning(work, [this](const auto& body) { readInTransaction(body); });
    }

    template <typename Work>
    auto write(Work&& work) {
        return runReturning(work, [this](const auto& body) { writeInTransaction(body); });
    }

    // Like write, but its commit leaves the log as it is, where a commit of
    // write may copy it into the database file (a checkpoint) while it still
    // holds the writer; checkpoint() does that without holding it.
    template <typename Work>
    auto writeLeavingCheckpoint(Work&& work) {
        return runReturning(work, [this](const auto& body) { writeInTransaction(body, false); });
    }

    // Copies the committed log into the database file on a reading
    // connection, while writes and reads go on (a passive checkpoint), once
    // it holds as many pages as a commit would copy. False when SQLite could
    // not; the next commit's own checkpoint then tries again, so nothing is
    // lost. Nothing to do in memory.
    bool checkpoint() const;

    // Runs the work on the writing connection outside any transaction, for
    // settings that SQLite ignores inside one (such as foreign keys). The
    // work opens and ends its own transactions; commits it makes are
    // observed like any other.
    template <typename Work>
    auto writeWithoutTransaction(Work&& work) {
        return runReturning(work, [this](const auto& body) { writeBare(body); });
    }

    // From inside a write: counts `table` as changed by the transaction, for
    // changes SQLite reports under another name (rows written to a table
    // that then takes this one's name).
    void noteChanged(const std::string& table) { pendingTables_.insert(table); }

    // Called once, on the thread that met it, when SQLite first reports the
    // file damaged (DatabaseError::meansDamagedFile) on a read or a write.
    // From then on every write is refused with such an error before it
    // touches the file, no checkpoint copies the log into it and closing
    // leaves it as it is, so damage is not written over; reads still run, so
    // what can be read stays readable. Set it before the pool is shared.
    void setDamageHandler(std::function<void(const DatabaseError&)> handler) {
        damageHandler_ = std::move(handler);
    }
    bool isDamaged() const { return damaged_; }

    // Calls `onChange` after every committed write transaction that inserted,
    // updated or deleted a row of one of the tables, once per transaction,
    // while the writer is still held (see ChangeObservers::notify). The
    // observation is in place when this returns.
    ObservationToken observe(std::set<std::string> tables, std::function<void()> onChange);

private:
    using Body = std::function<void(const Connection&)>;

    template <typename Work, typename Runner>
    static auto runReturning(Work& work, Runner&& runner) {
        using Result = std::invoke_result_t<Work&, const Connection&>;
        if constexpr (std::is_void_v<Result>) {
            runner(Body([&](const Connection& connection) { work(connection); }));
        } else {
            std::optional<Result> result;
            runner(Body([&](const Connection& connection) { result.emplace(work(connection)); }));
            return std::move(*result);
        }
    }

    void readInTransaction(const Body& body) const;
    // Rethrows what `work` throws, noting first whether it says the file is
    // damaged.
    template <typename Work>
    void watchingForDamage(Work&& work) const {
        try {
            work();
        } catch (const DatabaseError& error) {
            if (error.meansDamagedFile()) noteDamage(error);
            throw;
        }
    }
    void noteDamage(const DatabaseError& error) const;
    void refuseWriteWhenDamaged() const;
    void writeInTransaction(const Body& body, bool checkpointOnCommit = true);
    void writeBare(const Body& body);
    void installHooks();
    void configure(const Connection& connection) const;
    void notifyCommitted();
    std::unique_ptr<Connection> openReader() const;
    std::unique_ptr<Connection> acquireReader() const;
    void releaseReader(std::unique_ptr<Connection> reader) const;

    static void onUpdate(void* pool, int operation, const char* database, const char* table, long long rowid);
    static int onCommit(void* pool);
    static void onRollback(void* pool);
    static int onLogCommitted(void* pool, sqlite3* connection, const char* database, int pages);

    DatabaseConfiguration configuration_;
    std::optional<std::filesystem::path> path_;

    mutable std::mutex writerMutex_;
    std::unique_ptr<Connection> writer_;
    // Tables changed by the open transaction, and those of the transaction
    // that SQLite is committing; only touched with the writer held.
    std::set<std::string> pendingTables_;
    std::set<std::string> committedTables_;
    std::shared_ptr<ChangeObservers> observers_ = std::make_shared<ChangeObservers>();
    // Whether the commit under way copies a full log into the file; written
    // with the writer held.
    bool checkpointOnCommit_ = true;
    // Pages in the log after the last commit; read by checkpoint() without
    // the writer.
    mutable std::atomic<int> logPages_{0};

    std::function<void(const DatabaseError&)> damageHandler_;
    mutable std::atomic<bool> damaged_{false};

    mutable std::mutex readersMutex_;
    mutable std::condition_variable readerReleased_;
    mutable std::vector<std::unique_ptr<Connection>> idleReaders_;
    mutable int readerCount_ = 0;
};

}  // namespace marrowdeck
