#include "MarrowdeckCore/Database/Connection.h"

#include <sqlite3.h>

#include "MarrowdeckCore/Database/DatabaseError.h"

namespace marrowdeck {

void throwSQLiteError(sqlite3* connection, int code) {
    std::string message = sqlite3_errstr(code);
    if (connection && sqlite3_extended_errcode(connection) == code) {
        message = sqlite3_errmsg(connection);
    }
    throw DatabaseError(code, message);
}

Connection::Connection(const std::string& path, int openFlags, bool foreignKeys) {
    const int code = sqlite3_open_v2(path.c_str(), &handle_, openFlags | SQLITE_OPEN_EXRESCODE, nullptr);
    if (code != SQLITE_OK) {
        std::string reason = handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(code);
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        throw DatabaseError(code, reason + " at path: " + path);
    }
    sqlite3_extended_result_codes(handle_, 1);
    // Another process (a second copy of the program) may hold the write lock
    // for a moment; waiting beats failing the user's copy.
    sqlite3_busy_timeout(handle_, 5000);
    if (foreignKeys) {
        try {
            execute("PRAGMA foreign_keys = ON");
        } catch (...) {
            sqlite3_close_v2(handle_);
            throw;
        }
    }
}

namespace {

// Kept statements past this many are dropped: the texts of the search's
// statements vary with the number of words and filters.
constexpr std::size_t cacheLimit = 64;

}  // namespace

Connection::~Connection() {
    cache_.clear();
    sqlite3_close_v2(handle_);
}

Statement& Connection::cached(std::string_view sql, int slot) const {
    std::string key = std::to_string(slot);
    key.push_back(' ');
    key.append(sql);
    auto found = cache_.find(key);
    if (found == cache_.end()) found = cache_.emplace(std::move(key), prepare(sql)).first;
    found->second.reset();
    return found->second;
}

void Connection::resetCachedStatements() const {
    for (auto& [key, statement] : cache_) statement.reset();
}

void Connection::trimCachedStatements() const {
    if (cache_.size() > cacheLimit) cache_.clear();
}

Statement Connection::prepare(std::string_view sql) const {
    sqlite3_stmt* statement = nullptr;
    const int code =
        sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK) throwSQLiteError(handle_, code);
    if (!statement) throw DatabaseError(SQLITE_MISUSE, "Empty statement");
    return Statement(handle_, statement);
}

void Connection::execute(std::string_view sql, const DatabaseArguments& arguments) const {
    auto statement = prepare(sql);
    statement.bind(arguments);
    statement.run();
}

void Connection::executeScript(const char* sql) const {
    const int code = sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) throwSQLiteError(handle_, code);
}

std::int64_t Connection::integer(std::string_view sql, const DatabaseArguments& arguments) const {
    Statement& statement = cached(sql);
    const ResetAfterUse reset(statement);
    statement.bind(arguments);
    if (!statement.step() || statement.isNull(0)) return 0;
    return statement.int64(0);
}

void Connection::rollBackIfOpen() const noexcept {
    if (sqlite3_get_autocommit(handle_)) return;
    sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::int64_t Connection::changes() const { return sqlite3_changes64(handle_); }

}  // namespace marrowdeck
