#pragma once
// The yearly recurrence of a time-zone observance (RFC 5545, 3.3.10 and
// 3.6.5): "FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", "…;BYDAY=SU;BYMONTHDAY=8,9,10,
// 11,12,13,14", "…;BYYEARDAY=…", "…;BYDAY=-1SU;BYMONTH=10;BYHOUR=2;
// BYMINUTE=0", with UNTIL, COUNT, INTERVAL and BYSETPOS. BYHOUR, BYMINUTE
// and BYSECOND set the time of the change; the other parts pick its days.
#include <QByteArray>
#include <QList>

#include <optional>
#include <vector>

#include "platform/linux/ICalendarDateTime.h"

namespace stashwell {

class ICalendarYearlyRule {
public:
    // None when the text is no yearly rule or has a part this does not read
    // (BYWEEKNO, a value out of range).
    static std::optional<ICalendarYearlyRule> read(const QByteArray& text);

    // The starts (local times) from `start` up to the end of `untilYear`;
    // `offsetFrom` is the offset in force before each, for a UTC UNTIL.
    std::vector<marrowdeck::ZoneRules::LocalTime> starts(const ICalendarDateTime& start,
                                                         std::int32_t offsetFrom, int untilYear) const;

private:
    struct WeekDay {
        int ordinal = 0;  // 0: every such day
        unsigned weekday = 0;
    };

    static std::optional<WeekDay> readWeekDay(const QByteArray& text);
    // The rule's starts in one year, in order.
    std::vector<marrowdeck::ZoneRules::LocalTime> inYear(std::int32_t year,
                                                         const ICalendarDateTime& start) const;
    std::vector<std::int64_t> daysIn(std::int32_t year, const ICalendarDateTime& start) const;
    bool isWeekDay(std::int64_t day, std::int64_t scopeFirst, std::int64_t scopeLength) const;
    bool isMonthDay(const marrowdeck::CivilDate& date) const;
    bool past(marrowdeck::ZoneRules::LocalTime local, std::int32_t offsetFrom) const;

    int interval_ = 1;
    std::optional<int> count_;
    std::optional<ICalendarDateTime> until_;
    std::vector<unsigned> months_;
    std::vector<int> monthDays_;
    std::vector<int> yearDays_;
    std::vector<WeekDay> weekDays_;
    std::vector<int> hours_, minutes_, seconds_;
    std::vector<int> setPositions_;
};

}  // namespace stashwell
