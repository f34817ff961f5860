#pragma once
// Reads the current row of a statement by column name, as records are read,
// or column after column from a given one (inOrder), for a statement whose
// columns are listed in the order the record reads its fields.
// A column that a non-optional field needs and that is missing or NULL, a
// number column holding anything but a whole number, or a date that is not in
// the database's date form, is a DecodingError.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "MarrowdeckCore/Database/DatabaseDate.h"
#include "MarrowdeckCore/Database/Statement.h"

namespace marrowdeck {

class Row {
public:
    explicit Row(const Statement& statement) : statement_(statement) {}
    // Each read takes the next column, starting at `first`; the names only
    // name the column in errors. Finding a column by name costs more than
    // reading it, for every field of every row.
    static Row inOrder(const Statement& statement, int first = 0) { return Row(statement, first); }

    std::string text(std::string_view column) const;
    std::optional<std::string> optionalText(std::string_view column) const;
    std::int64_t integer(std::string_view column) const;
    std::optional<std::int64_t> optionalInteger(std::string_view column) const;
    bool boolean(std::string_view column) const;
    Date date(std::string_view column) const;
    std::optional<Date> optionalDate(std::string_view column) const;
    // Throws the DecodingError for a value that the record does not accept.
    [[noreturn]] void invalidValue(std::string_view column) const;

private:
    Row(const Statement& statement, int first) : statement_(statement), next_(first) {}

    // Index of the column when it is present and not NULL; in order, the
    // next column's. Every read asks once.
    std::optional<int> present(std::string_view column) const;
    int required(std::string_view column) const;
    // Text or a fraction where a whole number belongs is refused, not
    // read as 0 or cut.
    std::int64_t wholeNumber(int index, std::string_view column) const;

    const Statement& statement_;
    // The next column to read in order; none when read by name.
    mutable std::optional<int> next_;
};

}  // namespace marrowdeck
