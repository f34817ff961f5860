/*
 * Checks how short typed texts such as "3pm est" or "time in tokyo" are turned into an instant, a
 * zone and two flags. Most tests hand a table of texts to expectParses, which runs each one
 * through TimeConversion::parse with a fixed reference instant and a fixed local zone, so neither
 * the machine's clock nor its zone setting decides the outcome. The remaining tests call the lower
 * steps directly: the now forms, the zone name lookup, the abbreviations and the word tables
 * behind them. The last two tests take their expected values from the system's own zone data
 * instead of written-out instants, so their reach depends on the machine they run on.
 */
#include "MarrowdeckCore/TextTools/TimeConversion.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MarrowdeckCore/Common/ZoneRules.h"
#include "support/SystemZoneOracle.h"

namespace marrowdeck {
// Readable failure messages: the instant in UTC, the zone and the flags.
void PrintTo(const TimeConversion& value, std::ostream* out) {
    // Flooring, unlike truncation, rounds towards the past, so an instant before 1970 still splits
    // into a day and a non-negative time of day. GoogleTest finds this function by argument
    // lookup, which is why it has to stay in the namespace of the type it prints.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(value.date);
    const auto days = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date(days);
    const std::chrono::hh_mm_ss clock(seconds - days);
    // A four-digit year gives 20 characters, as in "2024-07-15 12:00:00Z", plus the terminator.
    // Should the text grow beyond the array, snprintf cuts it off at the given size instead of
    // writing past it.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02lldZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), long(clock.hours().count()),
                  long(clock.minutes().count()), static_cast<long long>(clock.seconds().count()));
    *out << text << ' ' << value.sourceZone << (value.isLocal ? " local" : "") << (value.isNow ? " now" : "");
}
}  // namespace marrowdeck

using marrowdeck::TimeConversion;
using namespace std::chrono;
using namespace std::string_literals;

namespace {

// Hours and minutes are added as durations to midnight UTC, so they are not checked against a
// clock face: hour 24 would simply be the next day's midnight.
TimeConversion::Clock::time_point utc(int y, unsigned mo, unsigned d, int h, int mi = 0) {
    return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi};
}

// 12:00 UTC on a summer Monday: 14:00 in Berlin, 08:00 in New York, 21:00 in Tokyo.
const auto kNow = utc(2024, 7, 15, 12);
// Passed to parse as the local zone. It is a string_view, so the rows wrap it in
// std::string(kLocal) where Expected needs an owned string.
constexpr std::string_view kLocal = "Europe/Berlin";

// The fields stand in the order in which expectParses hands them on to build a TimeConversion.
// Both flags default to false, so a row for a time with a named zone needs only the instant and
// the zone.
struct Expected {
    TimeConversion::Clock::time_point date;
    std::string zone;
    bool isLocal = false;
    bool isNow = false;
};

// An empty expected value means that the text must be refused, not that the row is left unchecked.
struct ParseCase {
    std::string text;
    std::optional<Expected> expected;
};

// A failing row is reported and the loop goes on, so one run shows every wrong row of a table. The
// trace puts the typed text into the message, because a failure's line number is the same for all
// rows.
void expectParses(const std::vector<ParseCase>& cases, TimeConversion::Clock::time_point now = kNow,
                  std::string_view local = kLocal) {
    for (const ParseCase& c : cases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        const std::optional<TimeConversion> result = TimeConversion::parse(c.text, now, local);
        if (!c.expected) {
            // The streamed message is evaluated only when the expectation fails, which is exactly
            // when result holds a value, so the dereference never meets an empty optional.
            EXPECT_FALSE(result.has_value()) << "read as " << result->sourceZone;
            continue;
        }
        // The comparison below dereferences result, so a missing one has to be reported and
        // skipped first.
        if (!result) {
            ADD_FAILURE() << "no result";
            continue;
        }
        // The whole value is compared, so a right instant with a wrong zone spelling or a wrong
        // flag still fails.
        EXPECT_EQ(*result, (TimeConversion{c.expected->date, c.expected->zone, c.expected->isLocal,
                                           c.expected->isNow}));
    }
}

const std::string kNewYork = "America/New_York";

TEST(TimeConversionTest, ReadsTimesOfDayWithZones) {
    // "est" stands for the New York zone and not for a fixed offset of five hours. In July New
    // York is four hours behind UTC, so 15:00 there is 19:00Z, where a fixed offset would give
    // 20:00Z.
    const Expected threePmNewYork{utc(2024, 7, 15, 19), kNewYork};
    // Without am or pm the hour is taken on the 24-hour clock: "3:00 est" is 03:00, which is
    // 07:00Z. "12am" is hour 0, and zones with half hours count in full: 17:45 in Kolkata less
    // 5:30 gives 12:15Z. An identifier typed in lower case comes back in its proper spelling.
    expectParses({
        {"3pm est", threePmNewYork},
        {"3 pm EST", threePmNewYork},
        {"3 p.m. est", threePmNewYork},
        {"3pm, est", threePmNewYork},
        {"  3PM   EST\n", threePmNewYork},
        {"at 3pm in new york", threePmNewYork},
        {"14:30 dublin", Expected{utc(2024, 7, 15, 13, 30), "Europe/Dublin"}},
        {"9am new york", Expected{utc(2024, 7, 15, 13), kNewYork}},
        {"3:30pm in london", Expected{utc(2024, 7, 15, 14, 30), "Europe/London"}},
        {"12am utc", Expected{utc(2024, 7, 15, 0), "UTC"}},
        {"noon pst", Expected{utc(2024, 7, 15, 19), "America/Los_Angeles"}},
        {"midday in tokyo", Expected{utc(2024, 7, 15, 3), "Asia/Tokyo"}},
        {"midnight gmt", Expected{utc(2024, 7, 15, 0), "GMT"}},
        {"3:00 est", Expected{utc(2024, 7, 15, 7), kNewYork}},
        {"3:00 o'clock est", Expected{utc(2024, 7, 15, 7), kNewYork}},
        {"17:45 kolkata", Expected{utc(2024, 7, 15, 12, 15), "Asia/Kolkata"}},
        {"3pm america/new_york", threePmNewYork},
        {"3pm America/New_York", threePmNewYork},
        {"3pm buenos aires", Expected{utc(2024, 7, 15, 18), "America/Buenos_Aires"}},
    });
}

TEST(TimeConversionTest, ReadsTimesWithoutZoneInTheLocalZone) {
    // isLocal tells that the text named no zone, or said "local" or "here". Berlin is two hours
    // ahead in July, so 15:00 is 13:00Z, and "12:30 am" is 00:30 on the 15th, which is 22:30Z on
    // the 14th.
    const Expected threePmLocal{utc(2024, 7, 15, 13), std::string(kLocal), true};
    expectParses({
        {"3pm", threePmLocal},
        {"3pm local", threePmLocal},
        {"3pm here", threePmLocal},
        {"15:00", threePmLocal},
        {"12pm", Expected{utc(2024, 7, 15, 10), std::string(kLocal), true}},
        {"12:30 am", Expected{utc(2024, 7, 14, 22, 30), std::string(kLocal), true}},
        {"midday", Expected{utc(2024, 7, 15, 10), std::string(kLocal), true}},
        // Naming the local zone is not the same as naming none.
        {"3pm berlin", Expected{utc(2024, 7, 15, 13), std::string(kLocal), false}},
    });
}

// The computer's zone may be set in any form the TZ variable takes; each
// reads as Berlin. 15:00 there on 15 July 2024 is 13:00Z; 2:30 on 31 March
// 2024 is skipped and moves on to 03:00 CEST, 01:00Z (Python's zoneinfo,
// Europe/Berlin).
TEST(TimeConversionTest, ReadsTimesInTheLocalZoneInEveryForm) {
    // The list holds plain literals, so each pass makes its own std::string, which then serves
    // both as the local zone and as the expected zone.
    for (const std::string local : {":/usr/share/zoneinfo/Europe/Berlin", "/usr/share/zoneinfo/Europe/Berlin",
                                    "CET-1CEST,M3.5.0,M10.5.0/3", "right/Europe/Berlin"}) {
        SCOPED_TRACE(local);
        // The result carries the zone in the spelling it was given, not a cleaned-up
        // "Europe/Berlin", so callers can compare it with the setting they passed in.
        expectParses({{"3pm", Expected{utc(2024, 7, 15, 13), local, true}}}, kNow, local);
        expectParses({{"2:30am", Expected{utc(2024, 3, 31, 1), local, true}}}, utc(2024, 3, 31, 12), local);
    }
}

TEST(TimeConversionTest, RejectsWhatIsNotATime) {
    // A bare hour is not enough: it needs minutes or am/pm, and "o'clock" does not replace them.
    // With am or pm the hour must lie in 1 to 12, without it in 0 to 23, and minutes end at 59.
    // "123:45" must not be read as 23:45 by skipping its first digit.
    expectParses({
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"3 est", std::nullopt},
        {"3 o'clock est", std::nullopt},
        {"13pm", std::nullopt},
        {"0am", std::nullopt},
        {"24:00", std::nullopt},
        {"9:60", std::nullopt},
        {"12:75 pm", std::nullopt},
        {"3pm mars", std::nullopt},
        {"afternoon est", std::nullopt},
        {"version 1.2.3", std::nullopt},
        {"123:45", std::nullopt},
        {"hello world", std::nullopt},
        // Etc/GMT+5 is five hours behind GMT; it is not offered as a city.
        {"3pm gmt+5", std::nullopt},
    });
}

TEST(TimeConversionTest, MeridiemRunsOnIntoAZoneAliasButNoOtherWord) {
    // Glued to a zone alias ("3pmest") the meridiem is read as typed; glued
    // to any other word it is part of that word, so "14:30 amsterdam" does
    // not read "am" out of the city and reject 14 as a twelve-hour time.
    const Expected threePmNewYork{utc(2024, 7, 15, 19), kNewYork};
    // Los Angeles is seven hours behind UTC in July, so 10:00 there is 17:00Z.
    const Expected tenAmLosAngeles{utc(2024, 7, 15, 17), "America/Los_Angeles"};
    // What follows the glued am or pm has to be an alias as a whole word. "3pmest" splits into
    // "pm" and "est", while "3pmesterday" and "3pmest2" only begin that way and are refused.
    // "10amsterdam" is refused too, since without the "am" it is a bare hour, whereas
    // "14:30amsterdam" has its minutes and is read.
    expectParses({
        {"3pmest", threePmNewYork},
        {"3PMEST", threePmNewYork},
        {"3pm est", threePmNewYork},
        {"3 pmest", threePmNewYork},
        {"3p.m.est", threePmNewYork},
        {"3pmest,", threePmNewYork},
        {"3pmet", threePmNewYork},
        {"3pmeastern", threePmNewYork},
        {"at 3pmnyc", threePmNewYork},
        {"10amPST", tenAmLosAngeles},
        {"10am pst", tenAmLosAngeles},
        {"10amla", tenAmLosAngeles},
        {"12amutc", Expected{utc(2024, 7, 15, 0), "UTC"}},
        {"14:30 amsterdam", Expected{utc(2024, 7, 15, 12, 30), "Europe/Amsterdam"}},
        {"14:30amsterdam", Expected{utc(2024, 7, 15, 12, 30), "Europe/Amsterdam"}},
        {"10:00 amsterdam", Expected{utc(2024, 7, 15, 8), "Europe/Amsterdam"}},
        {"10am amsterdam", Expected{utc(2024, 7, 15, 8), "Europe/Amsterdam"}},
        {"10 am amsterdam", Expected{utc(2024, 7, 15, 8), "Europe/Amsterdam"}},
        {"9:00 america/new_york", Expected{utc(2024, 7, 15, 13), kNewYork}},
        {"9amsterdam", std::nullopt},
        {"10amsterdam", std::nullopt},
        {"3pmesterday", std::nullopt},
        {"3pmestonia", std::nullopt},
        {"3pmest2", std::nullopt},
        {"9:15 pmx", std::nullopt},
    });
}

TEST(TimeConversionTest, ReadsRequestsForTheCurrentTime) {
    // The date of a now form is the reference instant itself, whatever the zone. A zone
    // abbreviation is enough alone, but a city needs words such as "time in" around it, so "tokyo"
    // gives nothing. Without any zone the word "now" or "current" makes the difference: "what time
    // is it now" is read, "what time is it" is not.
    expectParses({
        {"est", Expected{kNow, kNewYork, false, true}},
        {"EST?", Expected{kNow, kNewYork, false, true}},
        {"est now", Expected{kNow, kNewYork, false, true}},
        {"time in tokyo", Expected{kNow, "Asia/Tokyo", false, true}},
        {"what's the time in tokyo?", Expected{kNow, "Asia/Tokyo", false, true}},
        {"what\u2019s the time in tokyo", Expected{kNow, "Asia/Tokyo", false, true}},
        {"current time in new york", Expected{kNow, kNewYork, false, true}},
        {"what time is it now", Expected{kNow, std::string(kLocal), true, true}},
        {"current time", Expected{kNow, std::string(kLocal), true, true}},
        {"cet", Expected{kNow, "Europe/Paris", false, true}},
        {"what time is it", std::nullopt},
        {"now", std::nullopt},
        {"tokyo", std::nullopt},
        {"time in mars", std::nullopt},
        // A number rules out the now forms, and "now" is no zone.
        {"now 3pm est", std::nullopt},
    });
}

TEST(TimeConversionTest, LocalFlagOfNowFormsFollowsTheLocalZone) {
    const auto inNewYork = [](std::string_view text) {
        return TimeConversion::parse(text, kNow, "America/New_York");
    };
    // For a now form isLocal compares zones: "est" resolves to the local zone passed in, so the
    // flag is set although a zone was named. The assertion comes first because the next line
    // dereferences the result.
    ASSERT_TRUE(inNewYork("est now"));
    EXPECT_TRUE(inNewYork("est now")->isLocal);
    ASSERT_TRUE(inNewYork("est"));
    EXPECT_TRUE(inNewYork("est")->isLocal);
    // For a typed time the flag tells only whether a zone was named, so the same "est" leaves it
    // false here.
    ASSERT_TRUE(inNewYork("3pm est"));
    EXPECT_FALSE(inNewYork("3pm est")->isLocal);
}

TEST(TimeConversionTest, UsesTheDayOfTheReferenceInstantInTheNamedZone) {
    // 02:00 UTC is still the evening before in Los Angeles, and 11:00 in Tokyo.
    const auto earlyUtc = utc(2024, 7, 15, 2);
    // The reference instant is 19:00 on 14 July in Los Angeles, so "3pm pst" falls on the 14th:
    // 15:00 plus seven hours is 22:00Z. In Tokyo it is already the 15th, and 09:00 there is
    // 00:00Z.
    expectParses(
        {
            {"3pm pst", Expected{utc(2024, 7, 14, 22), "America/Los_Angeles"}},
            {"9am tokyo", Expected{utc(2024, 7, 15, 0), "Asia/Tokyo"}},
            {"11pm", Expected{utc(2024, 7, 15, 21), std::string(kLocal), true}},
        },
        earlyUtc);
    // A time already past today stays today.
    expectParses({{"9am tokyo", Expected{utc(2024, 7, 15, 0), "Asia/Tokyo"}}});
}

// The reference instants, 16:00Z, only choose the day. A skipped time moves to the jump itself, so
// 2:30 becomes 03:00 EDT, 07:00Z, and not 03:30, which is 07:30Z. In November the first 1:30 is
// four hours behind UTC, giving 05:30Z, while 2:30 comes after the change, five hours behind,
// giving 07:30Z.
TEST(TimeConversionTest, DaylightSavingChangesTakeTheNextOrFirstTime) {
    // 2:30 does not exist on 10 March 2024 in New York: the clock jumps to 3:00 EDT.
    expectParses({{"2:30 am est", Expected{utc(2024, 3, 10, 7), kNewYork}},
                  {"3:30 am est", Expected{utc(2024, 3, 10, 7, 30), kNewYork}}},
                 utc(2024, 3, 10, 16));
    // 1:30 happens twice on 3 November 2024: the first one, still EDT.
    expectParses({{"1:30 am est", Expected{utc(2024, 11, 3, 5, 30), kNewYork}},
                  {"2:30 am est", Expected{utc(2024, 11, 3, 7, 30), kNewYork}}},
                 utc(2024, 11, 3, 16));
}

TEST(TimeConversionTest, TurnsAwayTextsLongerThanATypedTime) {
    // The limit is 38 characters: 3 for "3pm", 32 spaces and 3 for "est". One more space makes 39
    // and is refused. Blanks around the text are not counted, as the row with a newline and a tab
    // in front shows.
    const std::string fits = "3pm" + std::string(32, ' ') + "est";
    const std::string tooLong = "3pm" + std::string(33, ' ') + "est";
    // A no-break space takes two bytes in UTF-8, so 32 of them make a text of 70 bytes but still
    // 38 characters. A limit measured in bytes would refuse it.
    auto withNoBreakSpaces = [](int count) {
        std::string text = "3pm";
        for (int i = 0; i < count; ++i) text += "\u00a0";
        return text + "est";
    };
    const Expected threePmNewYork{utc(2024, 7, 15, 19), kNewYork};
    expectParses({
        {fits, threePmNewYork},
        {"\n\t " + fits + " \n", threePmNewYork},
        {tooLong, std::nullopt},
        // Characters are counted, not bytes.
        {withNoBreakSpaces(32), threePmNewYork},
        {withNoBreakSpaces(33), std::nullopt},
    });
}

TEST(TimeConversionTest, ParseNowWorksOnPreparedText) {
    // parseNow is called here with lower-case text that has one space at each end, without the
    // preparation parse goes through first. A digit makes it give up even when "now" is present.
    EXPECT_EQ(TimeConversion::parseNow(" pst ", kNow, kLocal),
              (TimeConversion{kNow, "America/Los_Angeles", false, true}));
    EXPECT_FALSE(TimeConversion::parseNow(" 3pm est now ", kNow, kLocal));
    EXPECT_FALSE(TimeConversion::parseNow(" 3pm est ", kNow, kLocal));
}

TEST(TimeConversionTest, ResolvesZoneNames) {
    // Aliases, cities and full identifiers share this lookup, and letter case does not matter. An
    // identifier keeps its own name, so "US/Eastern" is not turned into America/New_York, though
    // the alias "eastern" is.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"pst", "America/Los_Angeles"},
        {"  NYC\t", kNewYork},
        {"new york", kNewYork},
        {"New York", kNewYork},
        {"india", "Asia/Kolkata"},
        {"ireland", "Europe/Dublin"},
        {"hungary", "Europe/Budapest"},
        {"utc", "UTC"},
        {"gmt", "GMT"},
        {"dublin", "Europe/Dublin"},
        {"Asia/Seoul", "Asia/Seoul"},
        {"asia/seoul", "Asia/Seoul"},
        {"US/Eastern", "US/Eastern"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"\u00a0pst\u2003", "America/Los_Angeles"},
        // Names are trimmed of spaces, not of line breaks.
        {"est\n", std::nullopt},
        {"\u2028est", std::nullopt},
        {"mars", std::nullopt},
        {"mars/base", std::nullopt},
        {"etc/unknown", std::nullopt},
        {"eastern", kNewYork},
        {"general", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE("name: \"" + name + "\"");
        EXPECT_EQ(TimeConversion::resolveZone(name), expected);
    }
}

TEST(TimeConversionTest, AbbreviatesZonesFromItsTable) {
    const auto july = utc(2024, 7, 1, 12);
    const auto january = utc(2024, 1, 15, 12);
    // The two instants lie on either side of the clock changes, and Sydney has its summer name in
    // January. Unlike resolveZone, this lookup wants the exact spelling: "america/new_york" finds
    // nothing. A valid zone without a row, such as Asia/Seoul, gives an empty result instead of a
    // made-up name.
    const std::vector<std::tuple<std::string, TimeConversion::Clock::time_point, std::optional<std::string>>>
        cases = {
            {"Europe/London", july, "BST"},
            {"Europe/London", january, "GMT"},
            {"America/Mexico_City", july, "CST"},
            {"America/Mexico_City", january, "CST"},
            {"America/New_York", july, "EDT"},
            {"America/New_York", january, "EST"},
            {"Australia/Sydney", january, "AEDT"},
            {"Australia/Sydney", july, "AEST"},
            {"America/Anchorage", july, "AKDT"},
            {"UTC", july, "UTC"},
            {"Asia/Seoul", july, std::nullopt},
            {"america/new_york", july, std::nullopt},
            {"", july, std::nullopt},
        };
    for (const auto& [zone, at, expected] : cases) {
        SCOPED_TRACE("zone: " + zone);
        EXPECT_EQ(TimeConversion::zoneAbbreviation(zone, at), expected);
    }
}

TEST(TimeConversionTest, TablesHoldTheirWordsAndKnownZones) {
    // The sizes are pinned, so adding or dropping a word in one of these tables also means
    // changing its number here.
    EXPECT_EQ(TimeConversion::zoneAliases().size(), 38u);
    EXPECT_EQ(TimeConversion::nowZoneWords().size(), 20u);
    EXPECT_EQ(TimeConversion::nowFillerWords().size(), 16u);
    EXPECT_EQ(TimeConversion::zoneStopWords().size(), 8u);
    EXPECT_EQ(TimeConversion::abbreviationTable().size(), 39u);

    // Every zone a table names must be one the time-zone data knows.
    std::set<std::string> known;
    // The map runs from lowered names to proper identifiers. Only the identifiers are collected,
    // so a table entry with the wrong letter case counts as unknown.
    for (const auto& [lowered, id] : TimeConversion::knownZoneIdentifiers()) known.insert(id);
    for (const auto& [alias, zone] : TimeConversion::zoneAliases())
        EXPECT_TRUE(known.contains(zone)) << alias;
    for (const auto& row : TimeConversion::abbreviationTable())
        EXPECT_TRUE(known.contains(std::string(row.zone))) << row.zone;
    // These words can stand alone as a request for the current time, so each must lead to a zone
    // through the ordinary lookup.
    for (const std::string& word : TimeConversion::nowZoneWords()) {
        EXPECT_TRUE(TimeConversion::resolveZone(word).has_value()) << word;
    }

    // Keys are in lower case with spaces where the identifier has underscores. Names that are no
    // places, such as "eastern" or "gmt+5", must stay out, or they would be accepted wherever a
    // city is.
    const auto& cities = TimeConversion::cityZones();
    EXPECT_EQ(cities.at("new york"), kNewYork);
    EXPECT_EQ(cities.at("utc"), "UTC");
    EXPECT_EQ(cities.at("port of spain"), "America/Port_of_Spain");
    EXPECT_FALSE(cities.contains("eastern"));
    EXPECT_FALSE(cities.contains("gmt+5"));
}

// Zones whose rules changed after 2022 read as the system's zone files say
// (glibc reading them is the judge), and zones new since then resolve.
TEST(TimeConversionTest, ReadsZonesWithTheSystemsRules) {
    for (const testsupport::ChangedZone& c : testsupport::zonesChangedSince2022()) {
        SCOPED_TRACE(c.typed);
        // Noon there: the day the typed time falls on.
        const auto now =
            marrowdeck::ZoneRules::timePoint(testsupport::glibcInstant(c.zone, c.year, c.month, c.day, 12));
        const std::optional<TimeConversion> result = TimeConversion::parse(c.typed, now, kLocal);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->sourceZone, c.zone);
        // Both sides are brought to the plain instant form that glibcInstant returns. The expected
        // one comes from the C library, so an error in the rules under test cannot hide in both.
        EXPECT_EQ(marrowdeck::ZoneRules::instantOf(result->date),
                  testsupport::glibcInstant(c.zone, c.year, c.month, c.day, c.hour, c.minute));
    }
}

TEST(TimeConversionTest, EveryZoneTheSystemListsResolves) {
    const std::vector<std::string> zones = testsupport::systemTabZones();
    // A missing or cut-off system list would let the loop pass with hardly anything checked, so a
    // minimum length is asked for first.
    EXPECT_GT(zones.size(), 300u);
    for (const std::string& zone : zones) {
        std::string lowered = zone;
        // std::tolower is undefined for negative values other than EOF, and char may be signed,
        // hence the cast to unsigned char.
        for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(TimeConversion::resolveZone(lowered), zone);
        EXPECT_EQ(TimeConversion::resolveZone(zone), zone);
    }
    // The loop covers full identifiers only, and only those the system lists. These two must also
    // be found by city name, with a space for the underscore.
    EXPECT_EQ(TimeConversion::resolveZone("ciudad juarez"), "America/Ciudad_Juarez");
    EXPECT_EQ(TimeConversion::resolveZone("coyhaique"), "America/Coyhaique");
}

}  // namespace
