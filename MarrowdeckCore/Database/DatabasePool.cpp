#include "MarrowdeckCore/Database/DatabasePool.h"

#include <algorithm>

#include <sqlite3.h>

#include "MarrowdeckCore/Database/DatabaseError.h"

namespace marrowdeck {

namespace {

void runInTransaction(const Connection& connection, const char* begin,
                      const std::function<void(const Connection&)>& body) {
    connection.trimCachedStatements();
    // Kept like the work's own statements: the palette reads in a
    // transaction of its own on every typed key.
    connection.cached(begin).run();
    try {
        body(connection);
        connection.resetCachedStatements();
        connection.cached("COMMIT").run();
    } catch (...) {
        connection.resetCachedStatements();
        connection.rollBackIfOpen();
        throw;
    }
}

// SQLite's own default: a commit that leaves this many pages in the log
// copies them into the database file.
constexpr int checkpointPages = 1000;

// SQLite's errors about the file itself name the path.
template <typename Work>
void namingPath(const std::string& pathText, Work&& work) {
    try {
        work();
    } catch (const DatabaseError& error) {
        if (std::string(error.what()).find(pathText) != std::string::npos) throw;
        throw DatabaseError(error.extendedResultCode(), std::string(error.what()) + " at path: " + pathText);
    }
}

}  // namespace

DatabasePool::DatabasePool(const std::filesystem::path& path, DatabaseConfiguration configuration,
                           const Preparation& prepare)
    : configuration_(std::move(configuration)), path_(path) {
    const std::string pathText = path.string();
    writer_ = std::make_unique<Connection>(pathText,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                           configuration_.foreignKeys);
    configure(*writer_);
    // Reading the schema finds a file that is not a database before any
    // work on it.
    namingPath(pathText, [&] { writer_->integer("SELECT count(*) FROM sqlite_master"); });
    writer_->execute("PRAGMA synchronous = NORMAL");
    installHooks();
    if (prepare) prepare(*this);
    namingPath(pathText, [&] {
        auto statement = writer_->prepare("PRAGMA journal_mode = WAL");
        const bool switched = statement.step() && statement.text(0) == "wal";
        if (!switched) throw DatabaseError(SQLITE_ERROR, "could not activate WAL Mode at path: " + pathText);
    });
}

DatabasePool::DatabasePool(DatabaseConfiguration configuration) : configuration_(std::move(configuration)) {
    writer_ = std::make_unique<Connection>(
        ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX,
        configuration_.foreignKeys);
    configure(*writer_);
    installHooks();
}

void DatabasePool::configure(const Connection& connection) const {
    if (configuration_.pageCacheKilobytes > 0) {
        // PRAGMA takes no bound arguments; the value is a number.
        connection.execute("PRAGMA cache_size = -" + std::to_string(configuration_.pageCacheKilobytes));
    }
    for (const std::string& statement : configuration_.connectionSetup) connection.execute(statement);
}

DatabasePool::~DatabasePool() {
    if (damaged_) {
        // The last connection to close would copy the log into the file.
        for (const auto& reader : idleReaders_)
            sqlite3_db_config(reader->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_db_config(writer_->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    idleReaders_.clear();
    writer_.reset();
}

void DatabasePool::installHooks() {
    sqlite3_update_hook(writer_->handle(), &DatabasePool::onUpdate, this);
    sqlite3_commit_hook(writer_->handle(), &DatabasePool::onCommit, this);
    sqlite3_rollback_hook(writer_->handle(), &DatabasePool::onRollback, this);
    // Replaces SQLite's own automatic checkpoint, which it runs the same way
    // unless a write leaves the checkpoint to checkpoint().
    if (!isInMemory()) sqlite3_wal_hook(writer_->handle(), &DatabasePool::onLogCommitted, this);
}

int DatabasePool::onLogCommitted(void* pool, sqlite3* connection, const char* database, int pages) {
    auto* self = static_cast<DatabasePool*>(pool);
    self->logPages_ = pages;
    if (!self->damaged_ && self->checkpointOnCommit_ && pages >= checkpointPages) {
        // As SQLite's automatic checkpoint: a failure leaves the log for the
        // next commit, and the commit itself stands.
        if (sqlite3_wal_checkpoint(connection, database) == SQLITE_OK) self->logPages_ = 0;
    }
    return SQLITE_OK;
}

void DatabasePool::onUpdate(void* pool, int, const char*, const char* table, long long) {
    static_cast<DatabasePool*>(pool)->pendingTables_.insert(table);
}

int DatabasePool::onCommit(void* pool) {
    auto* self = static_cast<DatabasePool*>(pool);
    self->committedTables_.merge(self->pendingTables_);
    self->pendingTables_.clear();
    return 0;
}

void DatabasePool::onRollback(void* pool) {
    auto* self = static_cast<DatabasePool*>(pool);
    self->pendingTables_.clear();
    self->committedTables_.clear();
}

void DatabasePool::notifyCommitted() {
    if (committedTables_.empty()) return;
    const auto changed = std::move(committedTables_);
    committedTables_.clear();
    observers_->notify(changed);
}

void DatabasePool::writeInTransaction(const Body& body, bool checkpointOnCommit) {
    std::lock_guard lock(writerMutex_);
    refuseWriteWhenDamaged();
    checkpointOnCommit_ = checkpointOnCommit;
    try {
        watchingForDamage([&] { runInTransaction(*writer_, "BEGIN IMMEDIATE", body); });
    } catch (...) {
        checkpointOnCommit_ = true;
        pendingTables_.clear();
        committedTables_.clear();
        throw;
    }
    checkpointOnCommit_ = true;
    notifyCommitted();
}

bool DatabasePool::checkpoint() const {
    // Below the size at which a commit would copy the log, copying it costs
    // a flush of the file for little.
    if (isInMemory() || damaged_ || logPages_ < checkpointPages) return true;
    std::unique_ptr<Connection> reader;
    try {
        reader = acquireReader();
    } catch (const DatabaseError&) {
        // Without a reading connection now, the next commit's own checkpoint
        // copies the log instead; the caller learns it from the result.
        return false;
    }
    int logged = 0;
    int copied = 0;
    const int code =
        sqlite3_wal_checkpoint_v2(reader->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    releaseReader(std::move(reader));
    // Once all is copied, the next commit starts the log over; until then a
    // later call copies the rest.
    if (code == SQLITE_OK && copied == logged) logPages_ = 0;
    return code == SQLITE_OK;
}

void DatabasePool::writeBare(const Body& body) {
    std::lock_guard lock(writerMutex_);
    refuseWriteWhenDamaged();
    try {
        watchingForDamage([&] { body(*writer_); });
        writer_->resetCachedStatements();
    } catch (...) {
        writer_->resetCachedStatements();
        writer_->rollBackIfOpen();
        pendingTables_.clear();
        notifyCommitted();
        throw;
    }
    notifyCommitted();
}

void DatabasePool::readInTransaction(const Body& body) const {
    if (isInMemory()) {
        std::lock_guard lock(writerMutex_);
        watchingForDamage([&] { runInTransaction(*writer_, "BEGIN DEFERRED", body); });
        return;
    }
    auto reader = acquireReader();
    try {
        watchingForDamage([&] { runInTransaction(*reader, "BEGIN DEFERRED", body); });
    } catch (...) {
        releaseReader(std::move(reader));
        throw;
    }
    releaseReader(std::move(reader));
}

void DatabasePool::noteDamage(const DatabaseError& error) const {
    if (damaged_.exchange(true)) return;
    if (damageHandler_) damageHandler_(error);
}

void DatabasePool::refuseWriteWhenDamaged() const {
    if (damaged_)
        throw DatabaseError(SQLITE_CORRUPT, "the database file is damaged; nothing more is written to it");
}

std::unique_ptr<Connection> DatabasePool::openReader() const {
    auto reader = std::make_unique<Connection>(path_->string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                               configuration_.foreignKeys);
    configure(*reader);
    reader->execute("PRAGMA query_only = 1");
    return reader;
}

std::unique_ptr<Connection> DatabasePool::acquireReader() const {
    std::unique_lock lock(readersMutex_);
    readerReleased_.wait(lock, [this] {
        return !idleReaders_.empty() || readerCount_ < std::max(configuration_.maximumReaderCount, 1);
    });
    if (!idleReaders_.empty()) {
        auto reader = std::move(idleReaders_.back());
        idleReaders_.pop_back();
        return reader;
    }
    ++readerCount_;
    lock.unlock();
    try {
        return openReader();
    } catch (...) {
        lock.lock();
        --readerCount_;
        readerReleased_.notify_one();
        throw;
    }
}

void DatabasePool::releaseReader(std::unique_ptr<Connection> reader) const {
    {
        std::lock_guard lock(readersMutex_);
        idleReaders_.push_back(std::move(reader));
    }
    readerReleased_.notify_one();
}

ObservationToken DatabasePool::observe(std::set<std::string> tables, std::function<void()> onChange) {
    const auto id = observers_->add(std::move(tables), std::move(onChange));
    return ObservationToken(observers_, id);
}

}  // namespace marrowdeck
