#pragma once
// A DATE or DATE-TIME value of an iCalendar file as written (RFC 5545,
// 3.3.4 and 3.3.5): the wall-clock date and time, and whether it is in UTC.
#include <QByteArray>

#include <optional>

#include "MarrowdeckCore/Common/ZoneRules.h"

namespace stashwell {

struct ICalendarDateTime {
    marrowdeck::CivilDate date;
    int seconds = 0;  // into the day
    bool utc = false;
    bool dateOnly = false;

    marrowdeck::ZoneRules::LocalTime local() const;

    // "20261215", "20261215T093000" or "20261215T093000Z"; none for any
    // other text.
    static std::optional<ICalendarDateTime> read(const QByteArray& value);
    // "+0100", "-0500", "+053000": seconds east of UTC.
    static std::optional<std::int32_t> readUtcOffset(const QByteArray& value);
};

}  // namespace stashwell
