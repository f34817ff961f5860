#pragma once
// Reads short typed time expressions ("3pm EST", "14:30 dublin", "noon pst",
// "est now", "time in tokyo") into an instant and the zone it was written in.
//
// Zones are passed and returned as time-zone identifiers ("America/New_York")
// and read from the system's zone files (SystemZones), the files everything
// that shows the result reads; the caller supplies the current instant and
// its own zone, so every answer depends on the arguments and those files. Everything here is pure and may run
// on any thread: the lookup tables are built once on first use and only read after.
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace marrowdeck {

struct TimeConversion {
    using Clock = std::chrono::system_clock;

    // The instant the expression names.
    Clock::time_point date;
    // Identifier of the zone the expression is read in.
    std::string sourceZone;
    // No zone was named (or a "now" form named the caller's own zone).
    bool isLocal = false;
    // The expression asked for the current time rather than a time of day.
    bool isNow = false;

    friend bool operator==(const TimeConversion&, const TimeConversion&) = default;

    // The typed text read as a time, or none. `localZone` is the caller's
    // zone as the system's setting names it (an identifier, or any other
    // form SystemZones::local reads), used when the text names none. Never throws: text
    // that is not a time, malformed UTF-8 included, simply gives none.
    static std::optional<TimeConversion> parse(std::string_view text, Clock::time_point now,
                                               std::string_view localZone) noexcept;

    // The "current time" forms alone ("est", "time in tokyo", "what time is it
    // now"), on text already lower-cased and padded as `parse` prepares it.
    static std::optional<TimeConversion> parseNow(std::string_view prepared, Clock::time_point now,
                                                  std::string_view localZone) noexcept;

    // The identifier of the zone a name stands for: an abbreviation or alias
    // ("pst", "nyc"), a city ("new york", "buenos aires"), or an identifier in
    // any case ("america/new_york").
    static std::optional<std::string> resolveZone(std::string_view name) noexcept;

    // The curated abbreviation of a zone at an instant (daylight form while the
    // zone keeps daylight-saving time), or none for a zone outside the table.
    static std::optional<std::string> zoneAbbreviation(std::string_view zoneId,
                                                       Clock::time_point at) noexcept;

    struct AbbreviationRow {
        std::string_view zone;
        std::string_view standard;
        std::string_view daylight;
    };

    // Lower-case alias → zone identifier.
    static const std::unordered_map<std::string, std::string>& zoneAliases();
    // Lower-case city (last identifier component, "_" as space) → identifier.
    static const std::unordered_map<std::string, std::string>& cityZones();
    // Lower-cased identifier → identifier, for every zone the platform knows.
    static const std::unordered_map<std::string, std::string>& knownZoneIdentifiers();
    // Abbreviations that alone ask for the current time in their zone.
    static const std::unordered_set<std::string>& nowZoneWords();
    // Words dropped from a "now" form before its zone is read.
    static std::span<const std::string_view> nowFillerWords();
    // Words dropped from a time of day before its zone is read.
    static std::span<const std::string_view> zoneStopWords();
    static std::span<const AbbreviationRow> abbreviationTable();
};

}  // namespace marrowdeck
