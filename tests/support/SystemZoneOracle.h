#pragma once
// What glibc reads from the system's zone files, as an outside check on our
// own reading of them: localtime_r with TZ set to a zone's identifier. Not
// thread-safe (it sets TZ for the process and puts it back).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// One zone as glibc reads it; TZ names it while the object lives.
class GlibcZone {
public:
    explicit GlibcZone(const std::string& zone);
    ~GlibcZone();
    GlibcZone(const GlibcZone&) = delete;
    GlibcZone& operator=(const GlibcZone&) = delete;

    struct Reading {
        int offset;                // seconds east of UTC
        std::string abbreviation;  // "EST", "-03"
    };
    // What is in force at `instant` (seconds since 1970 UTC).
    Reading at(std::int64_t instant) const;
    int offset(std::int64_t instant) const { return at(instant).offset; }
    std::string abbreviation(std::int64_t instant) const { return at(instant).abbreviation; }
    // The instant at which the wall clock shows the given time, for a time
    // that the zone neither skips nor repeats.
    std::int64_t instant(int year, unsigned month, unsigned day, int hour, int minute = 0) const;

private:
    std::optional<std::string> old_;
};

int glibcOffset(const std::string& zone, std::int64_t instant);
std::int64_t glibcInstant(const std::string& zone, int year, unsigned month, unsigned day, int hour,
                          int minute = 0);

// The identifiers zone1970.tab and zone.tab list, and the system's folder.
std::vector<std::string> systemTabZones();

// Zones whose rules changed after 2022 (when Debian 12's ICU took its zone
// data), each with a name a person types for it and a day of 2026 on which
// the old rules and today's give another offset.
struct ChangedZone {
    std::string zone;
    std::string typed;
    int year;
    unsigned month;
    unsigned day;
    // The time of day typed.
    int hour;
    int minute;
};
const std::vector<ChangedZone>& zonesChangedSince2022();

}  // namespace testsupport
