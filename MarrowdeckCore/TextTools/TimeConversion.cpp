#include "MarrowdeckCore/TextTools/TimeConversion.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "MarrowdeckCore/Common/Regex.h"
#include "MarrowdeckCore/Common/SystemZones.h"
#include "MarrowdeckCore/Common/Unicode.h"

namespace marrowdeck {
namespace {

// The palette parses every query it shows, so anything longer than a typed
// time is turned away before any matching. Counted in characters, without
// the padding spaces.
constexpr std::size_t kMaxCharacters = 38;

struct ClockTime {
    int hour = 0;
    int minute = 0;
};

bool contains(std::span<const std::string_view> words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

template <typename Container>
const typename Container::mapped_type* lookup(const Container& table, const std::string& key) {
    const auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

// Cuts at white space (line breaks included) and commas; empty pieces are dropped.
std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> result;
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return result;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    int32_t offset = 0;
    while (offset < length) {
        const int32_t here = offset;
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c == ',' || (c >= 0 && unicode::isWhitespace(static_cast<char32_t>(c)))) {
            if (here > start)
                result.push_back(
                    text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(here - start)));
            start = offset;
        }
    }
    if (length > start) result.push_back(text.substr(static_cast<std::size_t>(start)));
    return result;
}

std::string joinWithout(const std::vector<std::string_view>& pieces,
                        std::span<const std::string_view> dropped) {
    std::string joined;
    for (std::string_view piece : pieces) {
        if (contains(dropped, piece)) continue;
        if (!joined.empty()) joined += ' ';
        joined += piece;
    }
    return joined;
}

bool startsWithNumber(std::string_view token) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(token.data());
    int32_t offset = 0;
    UChar32 c;
    U8_NEXT(bytes, offset, static_cast<int32_t>(std::min<std::size_t>(token.size(), 4)), c);
    return c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// No table key holds a line break, and a name is trimmed of plain white space
// only, so a name with a line break anywhere never names a zone.
bool containsLineBreak(std::string_view text) {
    return text.find_first_of("\n\v\f\r") != std::string_view::npos ||
           text.find("\u0085") != std::string_view::npos || text.find("\u2028") != std::string_view::npos ||
           text.find("\u2029") != std::string_view::npos;
}

std::optional<int> asciiNumber(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

void erase(std::string& text, const RegexMatch& match) {
    text.erase(match.begin(), match.end() - match.begin());
}

// A meridiem may run on into a zone alias ("3pmest", "10ampst") but into no
// other word: "14:30 amsterdam" must not read "am" out of the city and reject
// 14 as a twelve-hour time. The glued word ends where a token ends.
Regex clockPattern() {
    std::vector<std::string_view> aliases;
    for (const auto& [alias, zone] : TimeConversion::zoneAliases()) aliases.push_back(alias);
    std::sort(aliases.begin(), aliases.end());
    std::string gluedAlias;
    for (const std::string_view alias : aliases) {
        if (!gluedAlias.empty()) gluedAlias += '|';
        gluedAlias.append("\\Q").append(alias).append("\\E");
    }
    return Regex(R"((?<![\d:])(\d{1,2})(?::(\d{2}))?\s*)"
                 R"((?:(am|pm|a\.m\.|p\.m\.)(?=\P{L}|$|(?:)" +
                 gluedAlias + R"()(?:[\p{White_Space},]|$)))?(?![\d:]))");
}

// Finds the time of day in the text and removes it, leaving the zone words.
std::optional<ClockTime> takeClockTime(std::string& text) {
    static const Regex noon(R"(\b(noon|midday)\b)");
    static const Regex midnight(R"(\bmidnight\b)");
    static const Regex clock = clockPattern();

    if (auto match = noon.find(text)) {
        erase(text, *match);
        return ClockTime{12, 0};
    }
    if (auto match = midnight.find(text)) {
        erase(text, *match);
        return ClockTime{0, 0};
    }
    const auto match = clock.find(text);
    if (!match) return std::nullopt;
    std::optional<int> hour = asciiNumber(match->text(text, 1));
    if (!hour) return std::nullopt;
    const std::optional<int> minutes =
        match->group(2).matched() ? asciiNumber(match->text(text, 2)) : std::nullopt;

    ClockTime time{*hour, minutes.value_or(0)};
    if (match->group(3).matched()) {
        const bool pm = match->text(text, 3).front() == 'p';
        if (time.hour < 1 || time.hour > 12) return std::nullopt;
        if (pm && time.hour < 12) time.hour += 12;
        if (!pm && time.hour == 12) time.hour = 0;
    } else {
        // A bare number is not a time.
        if (!minutes || time.hour > 23) return std::nullopt;
    }
    if (time.minute > 59) return std::nullopt;
    erase(text, *match);
    return time;
}

// The instant showing `time` on the wall clock of the zone, on the day that
// holds the reference instant there. A time that a daylight-saving change
// skips moves on to the first that exists; of a repeated hour, the first.
std::optional<TimeConversion::Clock::time_point> onSameDay(const std::shared_ptr<const ZoneRules>& zone,
                                                           TimeConversion::Clock::time_point reference,
                                                           ClockTime time) {
    if (!zone) return std::nullopt;
    const ZoneRules::Instant at = ZoneRules::instantOf(reference);
    const ZoneRules::LocalTime there = at + zone->offsetAt(at);
    const ZoneRules::LocalTime midnight = there - (there % 86400 + 86400) % 86400;
    return ZoneRules::timePoint(
        zone->toInstant(midnight + time.hour * 3600 + time.minute * 60, ZoneRules::Gap::nextValid));
}

std::optional<TimeConversion> parseTimeOfDay(std::string text, TimeConversion::Clock::time_point now,
                                             std::string_view localZone) {
    const std::optional<ClockTime> time = takeClockTime(text);
    if (!time) return std::nullopt;

    std::string zone = joinWithout(tokens(text), TimeConversion::zoneStopWords());
    const bool isLocal = zone.empty() || zone == "local" || zone == "here";
    if (isLocal) {
        zone = localZone;
    } else {
        std::optional<std::string> resolved = TimeConversion::resolveZone(zone);
        if (!resolved) return std::nullopt;
        zone = std::move(*resolved);
    }
    // The caller's own zone may be set in any form the TZ variable takes.
    const std::optional<TimeConversion::Clock::time_point> instant =
        onSameDay(isLocal ? SystemZones::shared().local(zone) : SystemZones::shared().zone(zone), now, *time);
    if (!instant) return std::nullopt;
    return TimeConversion{*instant, std::move(zone), isLocal, false};
}

}  // namespace

std::optional<TimeConversion> TimeConversion::parse(std::string_view text, Clock::time_point now,
                                                    std::string_view localZone) noexcept {
    try {
        const std::string_view trimmed = unicode::trimWhitespace(text);
        if (unicode::graphemePrefixLength(trimmed, kMaxCharacters) < trimmed.size()) return std::nullopt;
        const std::string padded = " " + unicode::toLower(trimmed) + " ";
        if (auto current = parseNow(padded, now, localZone)) return current;
        return parseTimeOfDay(padded, now, localZone);
    } catch (...) {
        // A pattern that fails to compile or run, or memory running out, is
        // simply not a time.
        return std::nullopt;
    }
}

std::optional<TimeConversion> TimeConversion::parseNow(std::string_view prepared, Clock::time_point now,
                                                       std::string_view localZone) noexcept {
    try {
        std::string text;
        text.reserve(prepared.size());
        for (std::size_t i = 0; i < prepared.size(); ++i) {
            if (prepared[i] == '?') {
                text += ' ';
            } else if (prepared.substr(i, 3) == "\u2019") {
                text += '\'';
                i += 2;
            } else {
                text += prepared[i];
            }
        }
        const std::vector<std::string_view> words = tokens(text);
        auto inZone = [&](std::string zone) {
            const bool isLocal = zone == localZone;
            return TimeConversion{now, std::move(zone), isLocal, true};
        };

        if (words.size() == 1 && nowZoneWords().contains(std::string(words.front()))) {
            if (auto zone = resolveZone(words.front())) return inZone(std::move(*zone));
        }
        auto has = [&](std::string_view word) {
            return std::find(words.begin(), words.end(), word) != words.end();
        };
        const bool hasNow = has("now");
        const bool hasCurrent = has("current");
        const bool hasTime = has("time");
        if (!hasNow && !hasCurrent && !hasTime) return std::nullopt;
        if (std::any_of(words.begin(), words.end(), startsWithNumber)) return std::nullopt;

        const std::string rest = joinWithout(words, nowFillerWords());
        if (!rest.empty()) {
            if (auto zone = resolveZone(rest)) return inZone(std::move(*zone));
            return std::nullopt;
        }
        if (hasTime && (hasNow || hasCurrent)) return TimeConversion{now, std::string(localZone), true, true};
        return std::nullopt;
    } catch (...) {
        // As in parse(): whatever fails while reading the text means it is
        // not a time.
        return std::nullopt;
    }
}

std::optional<std::string> TimeConversion::resolveZone(std::string_view name) noexcept {
    try {
        if (containsLineBreak(name)) return std::nullopt;
        const std::string key = unicode::toLower(unicode::trimWhitespace(name));
        if (key.empty()) return std::nullopt;
        if (const std::string* zone = lookup(zoneAliases(), key)) return *zone;
        if (const std::string* zone = lookup(cityZones(), key)) return *zone;
        if (key.find('/') != std::string::npos) {
            if (const std::string* zone = lookup(knownZoneIdentifiers(), key)) return *zone;
        }
        return std::nullopt;
    } catch (...) {
        // As in parse(): a name that can't be looked up names no zone.
        return std::nullopt;
    }
}

std::optional<std::string> TimeConversion::zoneAbbreviation(std::string_view zoneId,
                                                            Clock::time_point at) noexcept {
    try {
        const auto rows = abbreviationTable();
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const AbbreviationRow& r) { return r.zone == zoneId; });
        if (row == rows.end()) return std::nullopt;
        const std::shared_ptr<const ZoneRules> zone = SystemZones::shared().zone(zoneId);
        if (!zone) return std::nullopt;
        const bool daylight = zone->periodAt(ZoneRules::instantOf(at)).isDaylight;
        return std::string(daylight ? row->daylight : row->standard);
    } catch (...) {
        // A zone the system can't read has no abbreviation to show; the
        // caller falls back to the system's own.
        return std::nullopt;
    }
}

}  // namespace marrowdeck
