// Feeds arbitrary bytes to every entry point of the time parser. The first
// byte also picks the caller's zone and shifts the reference instant, so
// zone handling and daylight-saving edges get their share of the inputs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "MarrowdeckCore/TextTools/TimeConversion.h"

using marrowdeck::TimeConversion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static constexpr std::array<std::string_view, 6> zones = {
        "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Pacific/Apia", "UTC", "Not/AZone",
    };
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const uint8_t selector = size > 0 ? data[0] : 0;
    // 2024-03-10 00:00 UTC, a spring-forward day in New York, plus up to 255 half-hours.
    const TimeConversion::Clock::time_point now =
        TimeConversion::Clock::time_point(std::chrono::seconds(1710028800)) + std::chrono::minutes(30 * selector);
    const std::string_view localZone = zones[selector % zones.size()];

    (void)TimeConversion::parse(text, now, localZone);
    (void)TimeConversion::parseNow(text, now, localZone);
    (void)TimeConversion::resolveZone(text);
    (void)TimeConversion::zoneAbbreviation(text, now);
    if (auto result = TimeConversion::parse(text.substr(size > 0 ? 1 : 0), now, localZone)) {
        (void)TimeConversion::zoneAbbreviation(result->sourceZone, result->date);
    }
    return 0;
}
