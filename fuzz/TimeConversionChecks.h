#pragma once
// Every entry point of the time parser must answer any bytes (a time or
// none) without crashing or throwing. The first byte also picks the caller's
// zone and shifts the reference instant, so zone handling and daylight-saving
// edges get their share of the inputs. Shared by the fuzz target and the
// replay test.
#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "MarrowdeckCore/TextTools/TimeConversion.h"

namespace fuzzchecks {

inline void checkTimeConversion(std::string_view text) {
    using marrowdeck::TimeConversion;
    static constexpr std::array<std::string_view, 6> zones = {
        "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Pacific/Apia", "UTC", "Not/AZone",
    };
    const uint8_t selector = text.empty() ? 0 : static_cast<uint8_t>(text[0]);
    // 2024-03-10 00:00 UTC, a spring-forward day in New York, plus up to 255 half-hours.
    const TimeConversion::Clock::time_point now =
        TimeConversion::Clock::time_point(std::chrono::seconds(1710028800)) +
        std::chrono::minutes(30 * selector);
    const std::string_view localZone = zones[selector % zones.size()];

    (void)TimeConversion::parse(text, now, localZone);
    (void)TimeConversion::parseNow(text, now, localZone);
    (void)TimeConversion::resolveZone(text);
    (void)TimeConversion::zoneAbbreviation(text, now);
    if (auto result = TimeConversion::parse(text.substr(text.empty() ? 0 : 1), now, localZone)) {
        (void)TimeConversion::zoneAbbreviation(result->sourceZone, result->date);
    }
}

}  // namespace fuzzchecks
