#pragma once
// One SQLite connection, closed when the object goes away.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "MarrowdeckCore/Database/DatabaseValue.h"
#include "MarrowdeckCore/Database/Statement.h"

struct sqlite3;

namespace marrowdeck {

// Throws the DatabaseError for `code`, with the connection's own message when
// it has one.
[[noreturn]] void throwSQLiteError(sqlite3* connection, int code);

class Connection {
public:
    // Opens the file (or ":memory:" with the memory flag) with SQLite's open
    // flags. Extended result codes are on; foreign keys are switched on when
    // asked. Throws DatabaseError, naming the path, when it cannot open.
    Connection(const std::string& path, int openFlags, bool foreignKeys);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return handle_; }

    Statement prepare(std::string_view sql) const;
    // A statement of this connection prepared once and kept, ready to bind:
    // the search's long statements cost more to prepare than to run.
    // Statements of one text that run at the same time take different
    // `slot`s. Kept statements are reset when the transaction of the work
    // that used them ends (resetCachedStatements), and dropped when too many
    // are kept (trimCachedStatements, between transactions).
    Statement& cached(std::string_view sql, int slot = 0) const;
    void resetCachedStatements() const;
    // Resets a kept statement when its use ends, even by an error, so that
    // it holds no read of the file between uses.
    class ResetAfterUse {
    public:
        explicit ResetAfterUse(Statement& statement) : statement_(statement) {}
        ~ResetAfterUse() { statement_.reset(); }
        ResetAfterUse(const ResetAfterUse&) = delete;
        ResetAfterUse& operator=(const ResetAfterUse&) = delete;

    private:
        Statement& statement_;
    };
    void trimCachedStatements() const;
    // Runs one statement with its arguments, ignoring any rows.
    void execute(std::string_view sql, const DatabaseArguments& arguments = {}) const;
    // Runs a fixed script of several statements without arguments.
    void executeScript(const char* sql) const;
    // Runs a statement whose first column of its first row is an integer;
    // no row or NULL gives 0. The statement is kept, as `cached` keeps it.
    std::int64_t integer(std::string_view sql, const DatabaseArguments& arguments = {}) const;
    // Ends a transaction that work left open after a failure. A failed
    // rollback leaves nothing further to undo, so its error is dropped.
    void rollBackIfOpen() const noexcept;
    // Rows changed by the last INSERT, UPDATE or DELETE on this connection.
    std::int64_t changes() const;

private:
    sqlite3* handle_ = nullptr;
    // By slot and text.
    mutable std::unordered_map<std::string, Statement> cache_;
};

}  // namespace marrowdeck
