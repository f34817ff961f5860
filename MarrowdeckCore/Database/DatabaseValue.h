#pragma once
// A value bound to a statement parameter. Every value that reaches SQL goes
// through one of these; statement texts are only ever built from fixed pieces.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "MarrowdeckCore/Database/DatabaseDate.h"

namespace marrowdeck {

class DatabaseValue {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string>;

    DatabaseValue() = default;
    DatabaseValue(std::nullptr_t) {}
    DatabaseValue(std::int64_t value) : storage_(value) {}
    DatabaseValue(int value) : storage_(static_cast<std::int64_t>(value)) {}
    DatabaseValue(bool value) : storage_(static_cast<std::int64_t>(value ? 1 : 0)) {}
    DatabaseValue(double value) : storage_(value) {}
    DatabaseValue(std::string value) : storage_(std::move(value)) {}
    DatabaseValue(std::string_view value) : storage_(std::string(value)) {}
    DatabaseValue(const char* value) : storage_(std::string(value)) {}
    DatabaseValue(Date value) : storage_(formatDatabaseDate(value)) {}
    template <typename T>
    DatabaseValue(const std::optional<T>& value) {
        if (value) *this = DatabaseValue(*value);
    }

    const Storage& storage() const { return storage_; }
    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    bool operator==(const DatabaseValue&) const = default;

private:
    Storage storage_;
};

using DatabaseArguments = std::vector<DatabaseValue>;

}  // namespace marrowdeck
