#pragma once
// The time zones of an iCalendar file: what a TZID parameter names, read the
// way calendar programs write them. An IANA identifier ("America/New_York")
// is the system's zone; a Windows name ("Eastern Standard Time") goes
// through ICU's table of Windows zones; an identifier with a vendor prefix
// ("/mozilla.org/20070129_1/Europe/Berlin") by its IANA tail; anything else
// by the file's own VTIMEZONE of that TZID, its STANDARD and DAYLIGHT
// observances with their RRULE and RDATE (RFC 5545, 3.6.5).
#include <QByteArray>
#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

#include "MarrowdeckCore/Common/ZoneRules.h"

namespace stashwell {

class ICalendarZones {
public:
    // One unfolded content line of the file.
    struct Property {
        QByteArray name;    // upper case
        QByteArray params;  // ";…" or empty, as written
        QByteArray value;
    };

    // The VTIMEZONE components among the file's lines.
    explicit ICalendarZones(const std::vector<Property>& lines);

    // The zone a TZID names, as it stands until the end of `untilYear` (a
    // VTIMEZONE's rules are followed that far); none when nothing resolves.
    std::shared_ptr<const marrowdeck::ZoneRules> zone(const QByteArray& tzid, int untilYear) const;

    // A DATE or DATE-TIME value: with "Z" in UTC, with a TZID in that zone,
    // else (or when the TZID resolves to nothing) in the system's zone as
    // floating time. A wall-clock time that the zone skips is read with the
    // offset from before the change, one it repeats as the first of the two
    // (RFC 5545, 3.3.5). None when the value is no such date.
    std::optional<QDateTime> dateTime(const QByteArray& value, const QByteArray& tzid) const;

    // The value of the parameter `name` (upper case) of a line's parameters,
    // without its quotes; empty when it has none.
    static QByteArray parameter(const QByteArray& params, const QByteArray& name);

private:
    struct Observance {
        bool daylight = false;
        std::vector<Property> properties;
    };
    struct Component {
        QByteArray tzid;
        std::vector<Observance> observances;
    };
    std::vector<Component> components_;
};

}  // namespace stashwell
