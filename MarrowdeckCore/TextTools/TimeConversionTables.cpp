// The word lists and zone tables that TimeConversion reads. The tables that
// cost something to build are made once, on first use, by function-local
// statics (thread-safe initialisation) and never change afterwards.
#include "MarrowdeckCore/TextTools/TimeConversion.h"

#include <array>

#include "MarrowdeckCore/Common/SystemZones.h"

namespace marrowdeck {
namespace {

constexpr std::array<std::string_view, 16> kNowFillerWords = {
    "now", "right", "current", "time", "what", "whats", "what's", "is",
    "it",  "in",    "at",      "the",  "my",   "local", "here",   "zone",
};

constexpr std::array<std::string_view, 8> kZoneStopWords = {
    "in", "at", "time", "to", "my", "the", "o'clock", "oclock",
};

constexpr std::array<TimeConversion::AbbreviationRow, 39> kAbbreviations = {{
    {"America/New_York", "EST", "EDT"},
    {"America/Toronto", "EST", "EDT"},
    {"America/Detroit", "EST", "EDT"},
    {"America/Chicago", "CST", "CDT"},
    {"America/Mexico_City", "CST", "CST"},
    {"America/Denver", "MST", "MDT"},
    {"America/Phoenix", "MST", "MST"},
    {"America/Los_Angeles", "PST", "PDT"},
    {"America/Vancouver", "PST", "PDT"},
    {"America/Anchorage", "AKST", "AKDT"},
    {"Pacific/Honolulu", "HST", "HST"},
    {"Europe/London", "GMT", "BST"},
    {"Europe/Lisbon", "WET", "WEST"},
    {"Europe/Paris", "CET", "CEST"},
    {"Europe/Berlin", "CET", "CEST"},
    {"Europe/Madrid", "CET", "CEST"},
    {"Europe/Rome", "CET", "CEST"},
    {"Europe/Amsterdam", "CET", "CEST"},
    {"Europe/Budapest", "CET", "CEST"},
    {"Europe/Vienna", "CET", "CEST"},
    {"Europe/Prague", "CET", "CEST"},
    {"Europe/Warsaw", "CET", "CEST"},
    {"Europe/Stockholm", "CET", "CEST"},
    {"Europe/Zurich", "CET", "CEST"},
    {"Europe/Athens", "EET", "EEST"},
    {"Europe/Bucharest", "EET", "EEST"},
    {"Europe/Helsinki", "EET", "EEST"},
    {"Australia/Sydney", "AEST", "AEDT"},
    {"Australia/Melbourne", "AEST", "AEDT"},
    {"Australia/Brisbane", "AEST", "AEST"},
    {"Australia/Perth", "AWST", "AWST"},
    {"Pacific/Auckland", "NZST", "NZDT"},
    {"Asia/Tokyo", "JST", "JST"},
    {"Asia/Kolkata", "IST", "IST"},
    {"Asia/Singapore", "SGT", "SGT"},
    {"Asia/Hong_Kong", "HKT", "HKT"},
    {"Asia/Dubai", "GST", "GST"},
    {"UTC", "UTC", "UTC"},
    {"GMT", "GMT", "GMT"},
}};

// The geographic areas of the time-zone database. City names come only from
// identifiers in these areas (plus GMT and UTC): the Etc/ zones would read
// "gmt+5" as Etc/GMT+5, which is five hours *behind* GMT, and the legacy
// names (US/, Canada/, Mexico/General, ...) would turn words such as
// "general" or "east" into zones.
constexpr std::array<std::string_view, 10> kGeographicAreas = {
    "Africa",   "America",   "Antarctica", "Arctic", "Asia",
    "Atlantic", "Australia", "Europe",     "Indian", "Pacific",
};

bool isCityIdentifier(std::string_view id) {
    if (id == "GMT" || id == "UTC") return true;
    const auto slash = id.find('/');
    if (slash == std::string_view::npos) return false;
    const std::string_view area = id.substr(0, slash);
    for (std::string_view known : kGeographicAreas) {
        if (area == known) return true;
    }
    return false;
}

std::string asciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

// Every identifier the system lists, in its (sorted) order.
template <typename Visit>
void forEachZoneIdentifier(Visit visit) {
    for (const std::string& id : SystemZones::shared().identifiers()) visit(std::string_view(id));
}

}  // namespace

const std::unordered_map<std::string, std::string>& TimeConversion::zoneAliases() {
    static const std::unordered_map<std::string, std::string> aliases = [] {
        constexpr std::string_view newYork = "America/New_York", losAngeles = "America/Los_Angeles",
                                   chicago = "America/Chicago", denver = "America/Denver";
        const std::pair<std::string_view, std::string_view> entries[] = {
            {"est", newYork},
            {"edt", newYork},
            {"et", newYork},
            {"eastern", newYork},
            {"ny", newYork},
            {"nyc", newYork},
            {"pst", losAngeles},
            {"pdt", losAngeles},
            {"pt", losAngeles},
            {"pacific", losAngeles},
            {"la", losAngeles},
            {"sf", losAngeles},
            {"cst", chicago},
            {"cdt", chicago},
            {"ct", chicago},
            {"central", chicago},
            {"mst", denver},
            {"mdt", denver},
            {"mt", denver},
            {"mountain", denver},
            {"akst", "America/Anchorage"},
            {"hst", "Pacific/Honolulu"},
            {"gmt", "GMT"},
            {"utc", "UTC"},
            {"bst", "Europe/London"},
            {"uk", "Europe/London"},
            {"ireland", "Europe/Dublin"},
            {"irl", "Europe/Dublin"},
            {"cet", "Europe/Paris"},
            {"cest", "Europe/Paris"},
            {"eet", "Europe/Athens"},
            {"hungary", "Europe/Budapest"},
            {"aest", "Australia/Sydney"},
            {"aedt", "Australia/Sydney"},
            {"jst", "Asia/Tokyo"},
            {"sgt", "Asia/Singapore"},
            {"dubai", "Asia/Dubai"},
            {"india", "Asia/Kolkata"},
        };
        std::unordered_map<std::string, std::string> table;
        for (const auto& [name, zone] : entries) table.emplace(name, zone);
        return table;
    }();
    return aliases;
}

const std::unordered_map<std::string, std::string>& TimeConversion::cityZones() {
    static const std::unordered_map<std::string, std::string> cities = [] {
        std::unordered_map<std::string, std::string> table;
        forEachZoneIdentifier([&](std::string_view id) {
            if (!isCityIdentifier(id)) return;
            const auto slash = id.rfind('/');
            std::string key = asciiLower(slash == std::string_view::npos ? id : id.substr(slash + 1));
            for (char& c : key) {
                if (c == '_') c = ' ';
            }
            // A later identifier with the same city replaces the earlier one.
            table.insert_or_assign(std::move(key), std::string(id));
        });
        return table;
    }();
    return cities;
}

const std::unordered_map<std::string, std::string>& TimeConversion::knownZoneIdentifiers() {
    // Zone files are named case-sensitively, but typed text arrives
    // lower-cased; this lets "america/new_york" still find its zone.
    static const std::unordered_map<std::string, std::string> known = [] {
        std::unordered_map<std::string, std::string> table;
        forEachZoneIdentifier([&](std::string_view id) { table.emplace(asciiLower(id), std::string(id)); });
        return table;
    }();
    return known;
}

const std::unordered_set<std::string>& TimeConversion::nowZoneWords() {
    static const std::unordered_set<std::string> words = {
        "est", "edt", "pst", "pdt", "cst",  "cdt", "mst",  "mdt",  "akst", "hst",
        "gmt", "utc", "bst", "cet", "cest", "eet", "aest", "aedt", "jst",  "sgt",
    };
    return words;
}

std::span<const std::string_view> TimeConversion::nowFillerWords() { return kNowFillerWords; }

std::span<const std::string_view> TimeConversion::zoneStopWords() { return kZoneStopWords; }

std::span<const TimeConversion::AbbreviationRow> TimeConversion::abbreviationTable() {
    return kAbbreviations;
}

}  // namespace marrowdeck
