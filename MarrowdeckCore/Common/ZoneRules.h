#pragma once
// A time zone's rules as the system keeps them: the compiled zone files of
// /usr/share/zoneinfo (the TZif format of RFC 8536), read with standard C++
// alone. Every program of the desktop reads those same files, so a time
// computed here agrees with what the rest of the desktop (Qt's QTimeZone,
// glibc's localtime) shows for it.
//
// A zone is a list of changes of local time (an instant and the offset,
// daylight flag and abbreviation in force from it on) followed, past the last
// listed change, by a POSIX TZ rule that repeats every year. Instants are
// whole seconds on the system clock (leap seconds not counted); local times
// are the same count of seconds read on the zone's wall clock.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowdeck {

class ZoneRules {
public:
    // Seconds since 1970-01-01 00:00 UTC.
    using Instant = std::int64_t;
    // Seconds since 1970-01-01 00:00 on the zone's wall clock.
    using LocalTime = std::int64_t;

    struct Period {
        // Seconds east of UTC.
        std::int32_t offset = 0;
        bool isDaylight = false;
        std::string abbreviation;
        friend bool operator==(const Period&, const Period&) = default;
    };

    struct Change {
        Instant at = 0;
        Period period;
    };

    // How a wall-clock time that a change of offset skips is read.
    enum class Gap {
        // With the offset in force before the change: 02:30 on a day whose
        // clocks go from 02:00 to 03:00 is 03:30 (iCalendar's rule).
        offsetBefore,
        // As the first instant after the change: that 02:30 is 03:00.
        nextValid,
    };

    // What to make of a zone file that counts leap seconds ("right/…"):
    // its times are not system-clock times.
    enum class LeapSeconds {
        refused,
        // Each listed time goes back by the leap seconds counted until then.
        onSystemClock,
    };

    // The rules in a TZif file's bytes; none when they are no such file.
    static std::optional<ZoneRules> fromTzif(std::string_view bytes,
                                             LeapSeconds leapSeconds = LeapSeconds::refused);
    // The rules of a POSIX TZ string ("EST5EDT,M3.2.0,M11.1.0",
    // "<+0330>-3:30"), the extended form of RFC 8536 included; none when it
    // does not read as one.
    static std::optional<ZoneRules> fromPosixTz(std::string_view text);
    // A zone that keeps `initial` until the first change and each change's
    // period from its instant on; the changes are sorted here.
    static ZoneRules fromChanges(Period initial, std::vector<Change> changes);

    // What is in force at an instant.
    Period periodAt(Instant at) const;
    std::int32_t offsetAt(Instant at) const { return periodAt(at).offset; }
    // The first change of offset or daylight flag strictly after `after`.
    std::optional<Instant> nextChange(Instant after) const;
    // The instant a wall-clock time names. Of a time that occurs twice (the
    // clocks go back), the first; of one skipped, as `gap` says.
    Instant toInstant(LocalTime local, Gap gap) const;

    // The same on the system clock.
    template <typename Duration>
    static Instant instantOf(std::chrono::time_point<std::chrono::system_clock, Duration> at) {
        return std::chrono::floor<std::chrono::seconds>(at).time_since_epoch().count();
    }
    static std::chrono::system_clock::time_point timePoint(Instant at) {
        return std::chrono::system_clock::time_point(std::chrono::seconds(at));
    }

    struct PosixRule;

private:
    struct Transition {
        Instant at;
        std::size_t period;
    };

    std::vector<Period> periods_;
    // Explicit changes, in order of time; before the first, periods_[0].
    std::vector<Transition> transitions_;
    // What follows the last explicit change, when the zone has a rule.
    std::shared_ptr<const PosixRule> rule_;

    std::vector<Change> changesAround(Instant at) const;
};

// Civil dates on the proleptic Gregorian calendar, as day counts from
// 1970-01-01.
struct CivilDate {
    std::int32_t year = 1970;
    unsigned month = 1;
    unsigned day = 1;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};
std::int64_t daysFromCivil(CivilDate date);
CivilDate civilFromDays(std::int64_t days);
// 0 for Sunday up to 6 for Saturday.
unsigned weekdayOfDays(std::int64_t days);
bool isLeapYear(std::int32_t year);
unsigned daysInMonth(std::int32_t year, unsigned month);

}  // namespace marrowdeck
