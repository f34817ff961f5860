#include "SystemZoneOracle.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <set>

#include "MarrowdeckCore/Common/ZoneRules.h"

namespace testsupport {

GlibcZone::GlibcZone(const std::string& zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", (":" + zone).c_str(), 1);
    tzset();
}

GlibcZone::~GlibcZone() {
    if (old_)
        setenv("TZ", old_->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

GlibcZone::Reading GlibcZone::at(std::int64_t instant) const {
    const std::time_t time = static_cast<std::time_t>(instant);
    std::tm fields{};
    localtime_r(&time, &fields);
    return {static_cast<int>(fields.tm_gmtoff), fields.tm_zone ? fields.tm_zone : ""};
}

std::int64_t GlibcZone::instant(int year, unsigned month, unsigned day, int hour, int minute) const {
    const std::int64_t wall =
        marrowdeck::daysFromCivil({year, month, day}) * 86400 + hour * 3600 + minute * 60;
    std::int64_t guess = wall;
    for (int i = 0; i < 3; ++i) guess = wall - offset(guess);
    return guess;
}

int glibcOffset(const std::string& zone, std::int64_t instant) { return GlibcZone(zone).offset(instant); }

std::int64_t glibcInstant(const std::string& zone, int year, unsigned month, unsigned day, int hour,
                          int minute) {
    return GlibcZone(zone).instant(year, month, day, hour, minute);
}

std::vector<std::string> systemTabZones() {
    // Read here apart from the code under test: a zone is the third field
    // of each line that is not a comment.
    std::set<std::string> zones;
    for (const char* tab : {"/usr/share/zoneinfo/zone1970.tab", "/usr/share/zoneinfo/zone.tab"}) {
        std::ifstream file(tab);
        std::string codes, coordinates, zone, rest;
        while (file >> codes) {
            if (codes.front() == '#' || !(file >> coordinates >> zone)) {
                std::getline(file, rest);
                continue;
            }
            zones.insert(zone);
            std::getline(file, rest);
        }
    }
    return {zones.begin(), zones.end()};
}

const std::vector<ChangedZone>& zonesChangedSince2022() {
    static const std::vector<ChangedZone> zones = {
        // Mexico ended daylight time in October 2022.
        {"America/Mexico_City", "3pm mexico city", 2026, 7, 15, 15, 0},
        {"America/Monterrey", "3pm monterrey", 2026, 7, 15, 15, 0},
        {"America/Merida", "3pm merida", 2026, 7, 15, 15, 0},
        {"America/Bahia_Banderas", "3pm bahia banderas", 2026, 7, 15, 15, 0},
        {"America/Chihuahua", "3pm chihuahua", 2026, 7, 15, 15, 0},
        // The border towns keep the United States' clock changes.
        {"America/Ojinaga", "3pm ojinaga", 2026, 7, 15, 15, 0},
        {"America/Ciudad_Juarez", "15:00 ciudad juarez", 2026, 7, 15, 15, 0},
        // Egypt brought daylight time back in 2023.
        {"Africa/Cairo", "9am cairo", 2026, 7, 15, 9, 0},
        // Kazakhstan moved to one zone in 2024.
        {"Asia/Almaty", "10:00 almaty", 2026, 7, 15, 10, 0},
        {"Asia/Qostanay", "10:00 qostanay", 2026, 7, 15, 10, 0},
        // Greenland's new standard time and daylight time.
        {"America/Nuuk", "12:00 nuuk", 2026, 7, 15, 12, 0},
        {"America/Scoresbysund", "12:00 scoresbysund", 2026, 7, 15, 12, 0},
        // Paraguay stays on summer time all year since 2024.
        {"America/Asuncion", "12:00 asuncion", 2026, 7, 15, 12, 0},
        // Fiji stopped daylight time in 2022.
        {"Pacific/Fiji", "12:00 fiji", 2026, 1, 15, 12, 0},
        // Aysén left Santiago's clock in 2025.
        {"America/Coyhaique", "15:00 coyhaique", 2026, 7, 15, 15, 0},
        // Vostok moved to +05 in December 2023.
        {"Antarctica/Vostok", "12:00 vostok", 2026, 7, 15, 12, 0},
    };
    return zones;
}

}  // namespace testsupport
