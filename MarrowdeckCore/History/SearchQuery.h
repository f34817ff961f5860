#pragma once
// The parsed form of the palette's search field: free words, application
// filters ("@name") and one date phrase ("today", "monday", "last week", ...).
// Parsing never fails and never throws, whatever the text.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
class Locale;
U_NAMESPACE_END

namespace marrowdeck {

// A half-open interval of instants: start included, end excluded.
struct DateRange {
    std::chrono::system_clock::time_point start;
    std::chrono::system_clock::time_point end;

    friend bool operator==(const DateRange&, const DateRange&) = default;
};

struct SearchQuery {
    // The words that were neither filters nor date phrases, case kept, joined
    // with one space.
    std::string text;
    // Application filters, lower-cased, without "@", unique, in order of first
    // appearance, never empty.
    std::vector<std::string> apps;
    std::optional<DateRange> dateRange;
    // Names the range ("Today", "Monday", "Last week"); present exactly when
    // dateRange is.
    std::optional<std::string> dateLabel;

    friend bool operator==(const SearchQuery&, const SearchQuery&) = default;

    // A query of plain text: no filters, no date.
    static SearchQuery plainText(std::string text);

    // Parses the field's text at the instant `now`. Day boundaries and week
    // and month intervals are those of the calendar's time zone as the
    // system's zone files give it (by the zone's identifier), the first
    // weekday that of the calendar's locale; the calendar is only read.
    static SearchQuery parse(std::string_view text, std::chrono::system_clock::time_point now,
                             const icu::Calendar& calendar);
    // A calendar for parse(): the locale's weeks and the zone of the given
    // identifier, which need not be one ICU's own zone data knows. None when
    // ICU cannot make it.
    static std::unique_ptr<icu::Calendar> calendarFor(std::string_view zoneId, const icu::Locale& locale);

    // The text without the date phrases that parse() reads, the other words
    // kept as typed and joined with one space: what is left when the date
    // filter is taken away.
    static std::string withoutDatePhrases(std::string_view text);
    // The application name being typed as the last word ("@sla" gives "sla",
    // "@" alone gives ""), or none when the last word is finished or not a
    // filter.
    static std::optional<std::string> pendingAppToken(std::string_view text);

    // The name lower-cased with every white-space character removed, the
    // form in which the search compares application names.
    static std::string normalizeAppName(std::string_view name);
};

}  // namespace marrowdeck
