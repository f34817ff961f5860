#pragma once
// A prepared SQLite statement, finalized when the object goes away.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "MarrowdeckCore/Database/DatabaseValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace marrowdeck {

class Statement {
public:
    Statement(sqlite3* connection, sqlite3_stmt* statement);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the arguments to parameters 1, 2, ... in order; their count must
    // match the statement's parameters.
    void bind(const DatabaseArguments& arguments);

    // Advances to the next row: true while a row is available.
    bool step();
    // Runs the statement to its end, ignoring any rows.
    void run();
    // Makes the statement ready to run again with new arguments.
    void reset();

    int columnCount() const;
    // Index of the result column with that name, or none.
    std::optional<int> columnIndex(std::string_view name) const;

    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    // The column's value when it is a whole number (an integer, or a real
    // without a fraction within range); none for text, blobs, NULL or a
    // fraction, which int64() would silently turn into another number.
    std::optional<std::int64_t> exactInteger(int column) const;
    double real(int column) const;
    std::string text(int column) const;

private:
    [[noreturn]] void fail(int code) const;

    // Looked up by a name's view, without making a string of it: records
    // are read column by name, some twenty names a row.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };
    using ColumnsByName = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    sqlite3* connection_;
    sqlite3_stmt* statement_;
    mutable std::optional<ColumnsByName> columnsByName_;
    // How often SQLite had prepared the statement again when the names were read.
    mutable int columnsPreparedAt_ = 0;
};

}  // namespace marrowdeck
