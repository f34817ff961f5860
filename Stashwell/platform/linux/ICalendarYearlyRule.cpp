/*
 * Reads a yearly recurrence rule and lists the local times it produces from a given start up to a
 * given year. read() fills the fields once, and the remaining methods only consult them. starts()
 * walks the years, inYear() combines the days from daysIn() with the times of day and applies the
 * set positions. Both hand their results back in ascending order without duplicates, which
 * starts() relies on when it stops at the first time past the end or the count.
 */
#include "platform/linux/ICalendarYearlyRule.h"

#include <algorithm>
#include <iterator>

namespace stashwell {
namespace {

using marrowdeck::ZoneRules;

constexpr std::int64_t kDay = 86400;

// "1,-1,15" into numbers within [low, high], none when one is not; zero is
// refused where `zeroAllowed` is false (a day or position counts from 1).
std::optional<std::vector<int>> numbers(const QByteArray& value, int low, int high, bool zeroAllowed) {
    std::vector<int> result;
    for (const QByteArray& piece : value.split(',')) {
        bool ok = false;
        const int number = piece.trimmed().toInt(&ok);
        // One bad entry refuses the whole list, as dropping it would quietly change when the rule
        // applies. An empty list value is refused too, because an empty piece is no number.
        if (!ok || number < low || number > high || (number == 0 && !zeroAllowed)) return std::nullopt;
        result.push_back(number);
    }
    return result;
}

// The position `wanted` (1-based, or counting back from -1) among `length`.
std::optional<std::int64_t> position(int wanted, std::int64_t length) {
    // With a length of 31, 1 gives index 0 and -1 gives 31 - 1 = 30. A position beyond either end,
    // such as 366 in a year of 365 days, gives none, so that year simply lacks it.
    const std::int64_t index = wanted > 0 ? wanted - 1 : length + wanted;
    if (index < 0 || index >= length) return std::nullopt;
    return index;
}

}  // namespace

// Refuses a rule it cannot carry out in full, so a caller never gets times from a half-understood
// one. The parts may come in any order, which is why the frequency is judged after the loop.
std::optional<ICalendarYearlyRule> ICalendarYearlyRule::read(const QByteArray& text) {
    ICalendarYearlyRule rule;
    bool yearly = false;
    for (const QByteArray& part : text.trimmed().split(';')) {
        if (part.trimmed().isEmpty()) continue;  // "…;BYMONTH=3;" as some programs end it
        const qsizetype equals = part.indexOf('=');
        if (equals < 0) return std::nullopt;
        const QByteArray key = part.left(equals).trimmed().toUpper();
        const QByteArray value = part.mid(equals + 1).trimmed().toUpper();
        std::optional<std::vector<int>> list;
        bool ok = true;
        if (key == "FREQ") {
            yearly = value == "YEARLY";
        } else if (key == "INTERVAL") {
            rule.interval_ = value.toInt(&ok);
            ok = ok && rule.interval_ >= 1;
        } else if (key == "COUNT") {
            rule.count_ = value.toInt(&ok);
            ok = ok && *rule.count_ >= 1;
        } else if (key == "UNTIL") {
            rule.until_ = ICalendarDateTime::read(value);
            ok = rule.until_.has_value();
        } else if (key == "BYMONTH") {
            list = numbers(value, 1, 12, false);
            // The range check has already ruled out negative numbers, so the conversion to
            // unsigned keeps the value.
            if (list) rule.months_.assign(list->begin(), list->end());
            ok = list.has_value();
        } else if (key == "BYMONTHDAY") {
            list = numbers(value, -31, 31, false);
            if (list) rule.monthDays_ = *list;
            ok = list.has_value();
        } else if (key == "BYYEARDAY") {
            list = numbers(value, -366, 366, false);
            if (list) rule.yearDays_ = *list;
            ok = list.has_value();
        } else if (key == "BYSETPOS") {
            list = numbers(value, -366, 366, false);
            if (list) rule.setPositions_ = *list;
            ok = list.has_value();
        } else if (key == "BYHOUR" || key == "BYMINUTE" || key == "BYSECOND") {
            // 60 is accepted for a leap second; inYear() later reads it as 59.
            const int high = key == "BYHOUR" ? 23 : key == "BYMINUTE" ? 59 : 60;
            list = numbers(value, 0, high, true);
            if (list)
                (key == "BYHOUR" ? rule.hours_ : key == "BYMINUTE" ? rule.minutes_ : rule.seconds_) = *list;
            ok = list.has_value();
        } else if (key == "BYDAY") {
            for (const QByteArray& day : value.split(',')) {
                const std::optional<WeekDay> weekDay = readWeekDay(day.trimmed());
                if (!weekDay) return std::nullopt;
                rule.weekDays_.push_back(*weekDay);
            }
        } else if (key != "WKST") {
            // WKST passes without effect: in a yearly rule the start of the week matters only to
            // week numbers, and BYWEEKNO is refused here like other unknown parts.
            return std::nullopt;
        }
        if (!ok) return std::nullopt;
    }
    if (!yearly) return std::nullopt;
    return rule;
}

std::optional<ICalendarYearlyRule::WeekDay> ICalendarYearlyRule::readWeekDay(const QByteArray& text) {
    // The index is compared with marrowdeck::weekdayOfDays(), so the order has to match its
    // numbering.
    static const char* names[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    if (text.size() < 2) return std::nullopt;
    const QByteArray name = text.right(2);
    const auto found = std::find_if(std::begin(names), std::end(names),
                                    [&](const char* candidate) { return name == candidate; });
    if (found == std::end(names)) return std::nullopt;
    // Ordinal 0 stands for a bare "MO", every Monday in scope; a written 0 is therefore refused
    // below. "-1SU" gives ordinal -1 and weekday 0, the last Sunday.
    WeekDay day{0, static_cast<unsigned>(found - std::begin(names))};
    if (text.size() > 2) {
        bool ok = false;
        day.ordinal = text.left(text.size() - 2).toInt(&ok);
        if (!ok || day.ordinal == 0 || day.ordinal < -53 || day.ordinal > 53) return std::nullopt;
    }
    return day;
}

std::vector<ZoneRules::LocalTime> ICalendarYearlyRule::starts(const ICalendarDateTime& start,
                                                              std::int32_t offsetFrom, int untilYear) const {
    std::vector<ZoneRules::LocalTime> result;
    const ZoneRules::LocalTime first = start.local();
    // A rule that ends (a UTC UNTIL may fall in the next local year) has
    // nothing to add after its end.
    const std::int64_t lastYear = until_ ? std::min(untilYear, until_->date.year + 1) : untilYear;
    // The jump is a whole number of intervals, so the rule stays on its own years. From 1970 to
    // 2037 with an interval of 2, (2035 - 1970) / 2 = 32 steps lead to 2034. A rule with a count
    // cannot jump, as the occurrences before would go uncounted.
    std::int64_t year = start.date.year;
    // Without a count only the rule's last years before then matter.
    if (!count_ && lastYear - 2 > year) year += ((lastYear - 2 - year) / interval_) * interval_;
    int counted = 0;
    for (; year <= lastYear; year += interval_) {
        for (const ZoneRules::LocalTime local : inYear(static_cast<std::int32_t>(year), start)) {
            // Times in the first year that lie before the start are no occurrences and must not
            // use up the count.
            if (local < first) continue;
            if (until_ && past(local, offsetFrom)) return result;
            if (count_ && ++counted > *count_) return result;
            result.push_back(local);
        }
    }
    return result;
}

std::vector<ZoneRules::LocalTime> ICalendarYearlyRule::inYear(std::int32_t year,
                                                              const ICalendarDateTime& start) const {
    // The parts the rule leaves out are the start's (RFC 5545, 3.3.10).
    auto orStart = [](const std::vector<int>& values, int fromStart) {
        return values.empty() ? std::vector<int>{fromStart} : values;
    };
    std::vector<int> times;
    for (const int hour : orStart(hours_, start.seconds / 3600))
        for (const int minute : orStart(minutes_, start.seconds / 60 % 60))
            for (const int second : orStart(seconds_, start.seconds % 60))
                times.push_back(hour * 3600 + minute * 60 + std::min(second, 59));
    // Clamping 60 to 59 can make two equal times, and the listed values may come in any order.
    // Sorting here, on top of the sorted days, puts the combined set in order.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());

    std::vector<ZoneRules::LocalTime> set;
    for (const std::int64_t day : daysIn(year, start))
        for (const int time : times) set.push_back(day * kDay + time);
    if (setPositions_.empty()) return set;
    std::vector<ZoneRules::LocalTime> chosen;
    // Positions count within the year's full set of days and times, not within a month: with five
    // entries, -1 picks the fifth. Two positions can name the same entry, hence the removal of
    // duplicates afterwards.
    for (const int wanted : setPositions_) {
        if (const std::optional<std::int64_t> index = position(wanted, static_cast<std::int64_t>(set.size())))
            chosen.push_back(set[static_cast<std::size_t>(*index)]);
    }
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

std::vector<std::int64_t> ICalendarYearlyRule::daysIn(std::int32_t year,
                                                      const ICalendarDateTime& start) const {
    const std::int64_t yearFirst = marrowdeck::daysFromCivil({year, 1, 1});
    const std::int64_t yearLength = marrowdeck::isLeapYear(year) ? 366 : 365;
    std::vector<unsigned> months = months_;
    // With no day part at all, only the start's month is used. Once a day part is given without
    // months, all twelve are open, and the day part alone narrows them.
    if (months.empty()) {
        if (yearDays_.empty() && monthDays_.empty() && weekDays_.empty())
            months.push_back(start.date.month);
        else
            for (unsigned month = 1; month <= 12; ++month) months.push_back(month);
    }
    auto inMonths = [&](const marrowdeck::CivilDate& date) {
        return std::find(months.begin(), months.end(), date.month) != months.end();
    };
    // An ordinal weekday counts within the month when the rule names months,
    // else within the year.
    auto isWeekDayOf = [&](std::int64_t day) {
        if (weekDays_.empty()) return true;
        // The scope changes the meaning: 1SU with BYMONTH=3 is the first Sunday of March, but
        // without months it is the first Sunday of the year.
        if (months_.empty()) return isWeekDay(day, yearFirst, yearLength);
        const marrowdeck::CivilDate date = marrowdeck::civilFromDays(day);
        return isWeekDay(day, marrowdeck::daysFromCivil({year, date.month, 1}),
                         marrowdeck::daysInMonth(year, date.month));
    };

    std::vector<std::int64_t> days;
    if (!yearDays_.empty()) {
        for (const int wanted : yearDays_) {
            const std::optional<std::int64_t> index = position(wanted, yearLength);
            if (!index) continue;
            const std::int64_t day = yearFirst + *index;
            const marrowdeck::CivilDate date = marrowdeck::civilFromDays(day);
            // The year days supply the candidates here, and the other parts given can only strike
            // days out.
            if (inMonths(date) && (monthDays_.empty() || isMonthDay(date)) && isWeekDayOf(day))
                days.push_back(day);
        }
    } else {
        for (const unsigned month : months) {
            const std::int64_t monthFirst = marrowdeck::daysFromCivil({year, month, 1});
            const unsigned length = marrowdeck::daysInMonth(year, month);
            for (unsigned dayOfMonth = 1; dayOfMonth <= length; ++dayOfMonth) {
                const std::int64_t day = monthFirst + dayOfMonth - 1;
                const marrowdeck::CivilDate date{year, month, dayOfMonth};
                // Month days and weekdays given together must both match, as in a Sunday from the
                // 8th to the 14th. With neither, the start's day is used, so a start on 29
                // February yields nothing in a common year.
                const bool picked = !monthDays_.empty()  ? isMonthDay(date) && isWeekDayOf(day)
                                    : !weekDays_.empty() ? isWeekDayOf(day)
                                                         : dayOfMonth == start.date.day;
                if (picked) days.push_back(day);
            }
        }
    }
    // Different entries can mean one day: in a common year, year days 365 and -1 both give 31
    // December.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

bool ICalendarYearlyRule::isWeekDay(std::int64_t day, std::int64_t scopeFirst,
                                    std::int64_t scopeLength) const {
    const unsigned weekday = marrowdeck::weekdayOfDays(day);
    return std::any_of(weekDays_.begin(), weekDays_.end(), [&](const WeekDay& wanted) {
        if (wanted.weekday != weekday) return false;
        // Days 0 to 6 of the scope hold the first of each weekday, days 7 to 13 the second: the
        // 8th of a month gives 7 / 7 + 1 = 2.
        if (wanted.ordinal > 0) return (day - scopeFirst) / 7 + 1 == wanted.ordinal;
        // The same count taken from the scope's last day: in a month of 31 days, the 25th gives
        // (30 - 24) / 7 + 1 = 1, the last of its weekday.
        if (wanted.ordinal < 0) return (scopeFirst + scopeLength - 1 - day) / 7 + 1 == -wanted.ordinal;
        return true;
    });
}

bool ICalendarYearlyRule::isMonthDay(const marrowdeck::CivilDate& date) const {
    const int length = static_cast<int>(marrowdeck::daysInMonth(date.year, date.month));
    return std::any_of(monthDays_.begin(), monthDays_.end(), [&](int wanted) {
        // In a month of 30 days, -1 gives 30 - 1 + 1 = 30. A wanted 31 matches no day there and
        // does not slide to the 30th.
        return (wanted > 0 ? wanted : length + wanted + 1) == static_cast<int>(date.day);
    });
}

// Must only be called when until_ is set, as starts() checks first. The end itself still belongs
// to the rule.
bool ICalendarYearlyRule::past(ZoneRules::LocalTime local, std::int32_t offsetFrom) const {
    // An end given as a date covers that whole day, so only the next midnight is past it.
    if (until_->dateOnly) return local >= until_->local() + kDay;
    // A UTC end needs the local time moved to UTC by the offset in force before the change. At
    // 02:00 with an offset of -18000, 7200 + 18000 = 25200 is 07:00 UTC, so an end at 070000Z
    // still includes it.
    return until_->utc ? local - offsetFrom > until_->local() : local > until_->local();
}

}  // namespace stashwell
