#include "MarrowdeckCore/History/SearchQuery.h"

#include <algorithm>
#include <array>
#include <memory>

#include <unicode/calendar.h>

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

// Day, week and month arithmetic on a private copy of the caller's calendar.
// Every operation answers none when ICU reports a failure, so that a broken
// calendar turns date words into free text instead of wrong ranges.
class CalendarMath {
public:
    explicit CalendarMath(const icu::Calendar& calendar) : calendar_(calendar.clone()) {
        if (!calendar_) return;
        calendar_->setLenient(true);
        // A day whose midnight is skipped by a clock change starts at the
        // first instant that exists.
        calendar_->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
        calendar_->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    }

    std::optional<UDate> startOfDay(UDate instant) {
        return run(instant, [](icu::Calendar& calendar, UErrorCode&) { toMidnight(calendar); });
    }

    std::optional<UDate> addDays(UDate instant, int32_t days) {
        return run(instant, [days](icu::Calendar& calendar, UErrorCode& status) {
            calendar.add(UCAL_DATE, days, status);
        });
    }

    std::optional<UDate> addMonths(UDate instant, int32_t months) {
        return run(instant, [months](icu::Calendar& calendar, UErrorCode& status) {
            calendar.add(UCAL_MONTH, months, status);
        });
    }

    // 1 for Sunday up to 7 for Saturday.
    std::optional<int32_t> weekday(UDate instant) { return field(instant, UCAL_DAY_OF_WEEK); }

    std::optional<DateRange> weekContaining(UDate instant) {
        const std::optional<int32_t> day = weekday(instant);
        const std::optional<UDate> today = startOfDay(instant);
        if (!day || !today || !calendar_) return std::nullopt;
        const int32_t first = calendar_->getFirstDayOfWeek();
        const std::optional<UDate> back = addDays(*today, -(((*day - first) % 7 + 7) % 7));
        if (!back) return std::nullopt;
        const std::optional<UDate> start = startOfDay(*back);
        const std::optional<UDate> next = start ? addDays(*start, 7) : std::nullopt;
        const std::optional<UDate> end = next ? startOfDay(*next) : std::nullopt;
        return range(start, end);
    }

    std::optional<DateRange> monthContaining(UDate instant) {
        const std::optional<UDate> start = run(instant, [](icu::Calendar& calendar, UErrorCode&) {
            calendar.set(UCAL_DATE, 1);
            toMidnight(calendar);
        });
        const std::optional<UDate> end = run(instant, [](icu::Calendar& calendar, UErrorCode& status) {
            calendar.set(UCAL_DATE, 1);
            calendar.add(UCAL_MONTH, 1, status);
            toMidnight(calendar);
        });
        return range(start, end);
    }

    static std::optional<DateRange> range(std::optional<UDate> start, std::optional<UDate> end) {
        if (!start || !end || !(*start < *end)) return std::nullopt;
        return DateRange{fromUDate(*start), fromUDate(*end)};
    }

private:
    static void toMidnight(icu::Calendar& calendar) {
        calendar.set(UCAL_HOUR_OF_DAY, 0);
        calendar.set(UCAL_MINUTE, 0);
        calendar.set(UCAL_SECOND, 0);
        calendar.set(UCAL_MILLISECOND, 0);
    }

    template <typename Change>
    std::optional<UDate> run(UDate instant, Change change) {
        if (!calendar_) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(instant, status);
        if (U_SUCCESS(status)) change(*calendar_, status);
        const UDate result = U_SUCCESS(status) ? calendar_->getTime(status) : 0;
        if (U_FAILURE(status)) return std::nullopt;
        return result;
    }

    std::optional<int32_t> field(UDate instant, UCalendarDateFields which) {
        if (!calendar_) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(instant, status);
        const int32_t value = U_SUCCESS(status) ? calendar_->get(which, status) : 0;
        if (U_FAILURE(status)) return std::nullopt;
        return value;
    }

    std::unique_ptr<icu::Calendar> calendar_;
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
