#include "MarrowdeckCore/Database/Statement.h"

#include <cmath>

#include <sqlite3.h>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/Database/DatabaseError.h"

namespace marrowdeck {

Statement::Statement(sqlite3* connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement) {}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_),
      statement_(other.statement_),
      columnsByName_(std::move(other.columnsByName_)),
      columnsPreparedAt_(other.columnsPreparedAt_) {
    other.statement_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        connection_ = other.connection_;
        statement_ = other.statement_;
        columnsByName_ = std::move(other.columnsByName_);
        columnsPreparedAt_ = other.columnsPreparedAt_;
        other.statement_ = nullptr;
    }
    return *this;
}

void Statement::bind(const DatabaseArguments& arguments) {
    if (static_cast<int>(arguments.size()) != sqlite3_bind_parameter_count(statement_)) {
        throw DatabaseError(SQLITE_RANGE, "Wrong number of statement arguments");
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const auto& storage = arguments[i].storage();
        int code = SQLITE_OK;
        if (std::holds_alternative<std::monostate>(storage)) {
            code = sqlite3_bind_null(statement_, index);
        } else if (const auto* integer = std::get_if<std::int64_t>(&storage)) {
            code = sqlite3_bind_int64(statement_, index, *integer);
        } else if (const auto* real = std::get_if<double>(&storage)) {
            code = sqlite3_bind_double(statement_, index, *real);
        } else {
            const auto& text = std::get<std::string>(storage);
            code = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        }
        if (code != SQLITE_OK) fail(code);
    }
}

bool Statement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    fail(code);
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    // The code of the last step was already reported by step().
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int Statement::columnCount() const { return sqlite3_column_count(statement_); }

std::optional<int> Statement::columnIndex(std::string_view name) const {
    // A kept statement that SQLite prepared again after a change of the
    // schema may list other columns: their names are read again then.
    const int prepared = sqlite3_stmt_status(statement_, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (columnsByName_ && prepared != columnsPreparedAt_) columnsByName_.reset();
    if (!columnsByName_) {
        columnsByName_.emplace();
        columnsPreparedAt_ = prepared;
        // The first column of a name wins, as a query joining two tables
        // lists the first table's columns first.
        for (int i = 0, count = columnCount(); i < count; ++i) {
            columnsByName_->emplace(sqlite3_column_name(statement_, i), i);
        }
    }
    const auto found = columnsByName_->find(name);
    if (found == columnsByName_->end()) return std::nullopt;
    return found->second;
}

bool Statement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::int64_t Statement::int64(int column) const { return sqlite3_column_int64(statement_, column); }

std::optional<std::int64_t> Statement::exactInteger(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(statement_, column);
        case SQLITE_FLOAT: {
            const double value = sqlite3_column_double(statement_, column);
            // 2^63 is exact as a double; values from there on do not fit.
            constexpr double limit = 9223372036854775808.0;
            if (!(value >= -limit && value < limit) || std::trunc(value) != value) return std::nullopt;
            return static_cast<std::int64_t>(value);
        }
        default:
            return std::nullopt;
    }
}

double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string Statement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!bytes) return {};
    return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

void Statement::fail(int code) const { throwSQLiteError(connection_, code); }

}  // namespace marrowdeck
