#include "MarrowdeckCore/Database/Row.h"

#include "MarrowdeckCore/Database/DatabaseError.h"

namespace marrowdeck {

std::optional<int> Row::present(std::string_view column) const {
    const auto index = next_ ? std::optional<int>((*next_)++) : statement_.columnIndex(column);
    if (!index || statement_.isNull(*index)) return std::nullopt;
    return index;
}

int Row::required(std::string_view column) const {
    const auto index = present(column);
    if (!index) throw DecodingError("Missing value in column " + std::string(column));
    return *index;
}

std::string Row::text(std::string_view column) const { return statement_.text(required(column)); }

std::optional<std::string> Row::optionalText(std::string_view column) const {
    const auto index = present(column);
    if (!index) return std::nullopt;
    return statement_.text(*index);
}

std::int64_t Row::integer(std::string_view column) const { return wholeNumber(required(column), column); }

std::optional<std::int64_t> Row::optionalInteger(std::string_view column) const {
    const auto index = present(column);
    if (!index) return std::nullopt;
    return wholeNumber(*index, column);
}

std::int64_t Row::wholeNumber(int index, std::string_view column) const {
    const auto value = statement_.exactInteger(index);
    if (!value) invalidValue(column);
    return *value;
}

bool Row::boolean(std::string_view column) const { return integer(column) != 0; }

Date Row::date(std::string_view column) const {
    const auto value = optionalDate(column);
    if (!value) throw DecodingError("Missing value in column " + std::string(column));
    return *value;
}

std::optional<Date> Row::optionalDate(std::string_view column) const {
    const auto index = present(column);
    if (!index) return std::nullopt;
    const auto date = parseDatabaseDate(statement_.text(*index));
    if (!date) throw DecodingError("Invalid date in column " + std::string(column));
    return date;
}

void Row::invalidValue(std::string_view column) const {
    throw DecodingError("Invalid value in column " + std::string(column));
}

}  // namespace marrowdeck
