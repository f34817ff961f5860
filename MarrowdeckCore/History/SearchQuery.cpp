#include "MarrowdeckCore/History/SearchQuery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/simpletz.h>

#include "MarrowdeckCore/Common/SystemZones.h"
#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/TextAnalysis.h"

namespace marrowdeck {
namespace {

using TimePoint = std::chrono::system_clock::time_point;

constexpr std::array<std::string_view, 7> weekdayNames = {"sunday",   "monday", "tuesday", "wednesday",
                                                          "thursday", "friday", "saturday"};

UDate toUDate(TimePoint instant) {
    return static_cast<UDate>(
        std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count());
}

TimePoint fromUDate(UDate date) {
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::milliseconds(static_cast<int64_t>(date))));
}

std::string capitalised(std::string word) {
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// Day, week and month arithmetic in the calendar's time zone, read from the
// system's zone files (the calendar gives its zone's identifier and its
// locale's first weekday). A zone the system does not know counts as UTC,
// as ICU counts it.
class CalendarMath {
public:
    explicit CalendarMath(const icu::Calendar& calendar)
        : zone_(zoneOf(calendar)), firstWeekday_(calendar.getFirstDayOfWeek()) {}

    std::optional<UDate> startOfDay(UDate instant) {
        const Wall wall = wallOf(instant);
        return toUDate(wall.day * kDay, 0);
    }

    // The same wall-clock time `days` later; a time that a clock change
    // skips is the first that exists after it.
    std::optional<UDate> addDays(UDate instant, int32_t days) {
        const Wall wall = wallOf(instant);
        return toUDate((wall.day + days) * kDay + wall.seconds, wall.milliseconds);
    }

    // The same day of the month (or the month's last day) `months` later.
    std::optional<UDate> addMonths(UDate instant, int32_t months) {
        const Wall wall = wallOf(instant);
        const CivilDate date = civilFromDays(wall.day);
        const int64_t index = static_cast<int64_t>(date.year) * 12 + (date.month - 1) + months;
        const auto year = static_cast<int32_t>(index >= 0 ? index / 12 : (index - 11) / 12);
        const auto month = static_cast<unsigned>(index - static_cast<int64_t>(year) * 12 + 1);
        const unsigned day = std::min(date.day, daysInMonth(year, month));
        return toUDate(daysFromCivil({year, month, day}) * kDay + wall.seconds, wall.milliseconds);
    }

    // 1 for Sunday up to 7 for Saturday.
    std::optional<int32_t> weekday(UDate instant) {
        return static_cast<int32_t>(weekdayOfDays(wallOf(instant).day)) + 1;
    }

    std::optional<DateRange> weekContaining(UDate instant) {
        const Wall wall = wallOf(instant);
        const auto day = static_cast<int32_t>(weekdayOfDays(wall.day)) + 1;
        const int64_t first = wall.day - (((day - firstWeekday_) % 7 + 7) % 7);
        return range(toUDate(first * kDay, 0), toUDate((first + 7) * kDay, 0));
    }

    std::optional<DateRange> monthContaining(UDate instant) {
        const CivilDate date = civilFromDays(wallOf(instant).day);
        const CivilDate next =
            date.month == 12 ? CivilDate{date.year + 1, 1, 1} : CivilDate{date.year, date.month + 1, 1};
        return range(toUDate(daysFromCivil({date.year, date.month, 1}) * kDay, 0),
                     toUDate(daysFromCivil(next) * kDay, 0));
    }

    static std::optional<DateRange> range(std::optional<UDate> start, std::optional<UDate> end) {
        if (!start || !end || !(*start < *end)) return std::nullopt;
        return DateRange{fromUDate(*start), fromUDate(*end)};
    }

private:
    static constexpr int64_t kDay = 86400;

    // An instant on the zone's wall clock: its day (from 1970-01-01), the
    // seconds into it and the milliseconds left over.
    struct Wall {
        int64_t day;
        int64_t seconds;
        int64_t milliseconds;
    };

    static std::shared_ptr<const ZoneRules> zoneOf(const icu::Calendar& calendar) {
        icu::UnicodeString id;
        calendar.getTimeZone().getID(id);
        std::string utf8;
        id.toUTF8String(utf8);
        if (std::shared_ptr<const ZoneRules> zone = SystemZones::shared().zone(utf8)) return zone;
        return std::make_shared<const ZoneRules>(*ZoneRules::fromPosixTz("UTC0"));
    }

    Wall wallOf(UDate instant) const {
        const auto milliseconds = static_cast<int64_t>(std::floor(instant));
        const int64_t seconds = floorDiv(milliseconds, 1000);
        const int64_t local = seconds + zone_->offsetAt(seconds);
        const int64_t day = floorDiv(local, kDay);
        return Wall{day, local - day * kDay, milliseconds - seconds * 1000};
    }

    UDate toUDate(ZoneRules::LocalTime local, int64_t milliseconds) const {
        return static_cast<UDate>(zone_->toInstant(local, ZoneRules::Gap::nextValid) * 1000 + milliseconds);
    }

    static int64_t floorDiv(int64_t value, int64_t by) {
        return value / by - ((value % by != 0 && (value < 0) != (by < 0)) ? 1 : 0);
    }

    std::shared_ptr<const ZoneRules> zone_;
    int32_t firstWeekday_;
};

struct DatePhrase {
    DateRange range;
    std::string label;
};

// The date grammar: "today", "yesterday" and the weekdays are dates of one
// word; "this" or "last" with "week" or "month" of two. Words are lower-cased.
bool isOneWordDate(std::string_view lowered) {
    return lowered == "today" || lowered == "yesterday" ||
           std::find(weekdayNames.begin(), weekdayNames.end(), lowered) != weekdayNames.end();
}

bool isTwoWordDate(std::string_view first, std::string_view second) {
    return (first == "this" || first == "last") && (second == "week" || second == "month");
}

// The date phrase of one word ("today", "yesterday", a weekday), if it is one.
std::optional<DatePhrase> singleWordDate(std::string_view lowered, UDate now, CalendarMath& math) {
    if (!isOneWordDate(lowered)) return std::nullopt;
    const std::optional<UDate> today = math.startOfDay(now);
    if (!today) return std::nullopt;
    if (lowered == "today") {
        if (auto range = CalendarMath::range(today, math.addDays(*today, 1)))
            return DatePhrase{*range, "Today"};
        return std::nullopt;
    }
    if (lowered == "yesterday") {
        const std::optional<UDate> start = math.addDays(*today, -1);
        const std::optional<UDate> end = start ? math.addDays(*start, 1) : std::nullopt;
        if (auto range = CalendarMath::range(start, end)) return DatePhrase{*range, "Yesterday"};
        return std::nullopt;
    }
    for (std::size_t position = 0; position < weekdayNames.size(); ++position) {
        if (lowered != weekdayNames[position]) continue;
        const std::optional<int32_t> weekday = math.weekday(*today);
        if (!weekday) return std::nullopt;
        const int32_t daysBack = ((*weekday - 1) - static_cast<int32_t>(position) + 7) % 7;
        const std::optional<UDate> start = math.addDays(*today, -daysBack);
        const std::optional<UDate> end = start ? math.addDays(*start, 1) : std::nullopt;
        const std::optional<DateRange> range = CalendarMath::range(start, end);
        if (!range) return std::nullopt;
        return DatePhrase{*range, daysBack == 0 ? std::string("Today") : capitalised(std::string(lowered))};
    }
    return std::nullopt;
}

// "this week", "last week", "this month", "last month".
std::optional<DatePhrase> twoWordDate(std::string_view first, std::string_view second, UDate now,
                                      CalendarMath& math) {
    if (!isTwoWordDate(first, second)) return std::nullopt;
    const bool week = second == "week";
    std::optional<DateRange> interval = week ? math.weekContaining(now) : math.monthContaining(now);
    if (!interval) return std::nullopt;
    if (first == "last") {
        const UDate start = toUDate(interval->start);
        const std::optional<UDate> earlier = week ? math.addDays(start, -7) : math.addMonths(start, -1);
        interval = CalendarMath::range(earlier, start);
        if (!interval) return std::nullopt;
    }
    return DatePhrase{*interval, capitalised(std::string(first)) + " " + std::string(second)};
}

struct Grapheme {
    std::string_view first;
    std::string_view last;
    std::size_t count = 0;
};

Grapheme graphemeEnds(std::string_view word) {
    Grapheme ends;
    unicode::forEachGrapheme(word, [&](std::string_view character) {
        if (ends.count++ == 0) ends.first = character;
        ends.last = character;
        return true;
    });
    return ends;
}

}  // namespace

SearchQuery SearchQuery::plainText(std::string text) {
    SearchQuery query;
    query.text = std::move(text);
    return query;
}

std::unique_ptr<icu::Calendar> SearchQuery::calendarFor(std::string_view zoneId, const icu::Locale& locale) {
    // Only the zone's identifier is read (CalendarMath): the offset given
    // to ICU here is never used.
    auto* zone = new icu::SimpleTimeZone(0, icu::UnicodeString::fromUTF8(icu::StringPiece(
                                                zoneId.data(), static_cast<int32_t>(zoneId.size()))));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone, locale, status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

SearchQuery SearchQuery::parse(std::string_view input, std::chrono::system_clock::time_point now,
                               const icu::Calendar& calendar) {
    const std::string valid = unicode::repairUtf8(input);
    const std::vector<std::string_view> words = TextAnalysis::words(valid);
    std::vector<std::string> lowered;
    lowered.reserve(words.size());
    for (std::string_view word : words) lowered.push_back(unicode::toLower(word));

    CalendarMath math(calendar);
    const UDate instant = toUDate(now);
    SearchQuery query;
    std::vector<std::string_view> freeWords;
    std::optional<DatePhrase> date;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        const Grapheme ends = graphemeEnds(word);
        if (ends.count >= 2 && ends.first == "\"" && ends.last == "\"") {
            freeWords.push_back(word.substr(1, word.size() - 2));
            continue;
        }
        if (lowered[i].starts_with('@')) {
            std::string name = lowered[i].substr(1);
            if (!name.empty() && std::find(query.apps.begin(), query.apps.end(), name) == query.apps.end()) {
                query.apps.push_back(std::move(name));
            }
            continue;
        }
        if (auto phrase = singleWordDate(lowered[i], instant, math)) {
            date = std::move(phrase);
            continue;
        }
        if (i + 1 < words.size()) {
            if (auto phrase = twoWordDate(lowered[i], lowered[i + 1], instant, math)) {
                date = std::move(phrase);
                ++i;
                continue;
            }
        }
        freeWords.push_back(word);
    }
    for (std::size_t i = 0; i < freeWords.size(); ++i) {
        if (i > 0) query.text.push_back(' ');
        query.text.append(freeWords[i]);
    }
    if (date) {
        query.dateRange = date->range;
        query.dateLabel = std::move(date->label);
    }
    return query;
}

std::string SearchQuery::withoutDatePhrases(std::string_view input) {
    const std::string valid = unicode::repairUtf8(input);
    const std::vector<std::string_view> words = TextAnalysis::words(valid);
    std::string kept;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string lowered = unicode::toLower(words[i]);
        if (isOneWordDate(lowered)) continue;
        if (i + 1 < words.size() && isTwoWordDate(lowered, unicode::toLower(words[i + 1]))) {
            ++i;
            continue;
        }
        if (!kept.empty()) kept.push_back(' ');
        kept.append(words[i]);
    }
    return kept;
}

std::optional<std::string> SearchQuery::pendingAppToken(std::string_view input) {
    const std::string valid = unicode::repairUtf8(input);
    if (valid.empty() || TextAnalysis::isWhiteSpaceCharacter(graphemeEnds(valid).last)) return std::nullopt;
    const std::vector<std::string_view> words = TextAnalysis::words(valid);
    if (words.empty() || !words.back().starts_with('@')) return std::nullopt;
    return unicode::toLower(words.back().substr(1));
}

std::string SearchQuery::normalizeAppName(std::string_view name) {
    const std::string lowered = unicode::toLower(name);
    std::string result;
    result.reserve(lowered.size());
    unicode::forEachGrapheme(lowered, [&](std::string_view character) {
        if (!TextAnalysis::isWhiteSpaceCharacter(character)) result.append(character);
        return true;
    });
    return result;
}

}  // namespace marrowdeck
