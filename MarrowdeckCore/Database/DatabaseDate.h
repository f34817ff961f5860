#pragma once
// The one text form of dates in the database: "yyyy-MM-dd HH:mm:ss.SSS" in UTC.
// Stored and bound dates share it, so dates compare as text in time order.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace marrowdeck {

using Date = std::chrono::system_clock::time_point;

// Formats the date, truncated to whole milliseconds.
std::string formatDatabaseDate(Date date);

// Reads "yyyy-MM-dd HH:mm:ss.SSS"; also accepts a "T" between date and time,
// no fraction or fewer fraction digits, and no time at all. None for anything
// else, and for days outside the range the clock can count.
std::optional<Date> parseDatabaseDate(std::string_view text);

}  // namespace marrowdeck
