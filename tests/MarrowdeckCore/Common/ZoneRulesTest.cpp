#include "MarrowdeckCore/Common/ZoneRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MarrowdeckCore/Common/SystemZones.h"
#include "support/SystemZoneOracle.h"

using marrowdeck::CivilDate;
using marrowdeck::SystemZones;
using marrowdeck::ZoneRules;

namespace {

ZoneRules::Instant utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0) {
    return marrowdeck::daysFromCivil({y, mo, d}) * 86400 + h * 3600 + mi * 60;
}

// The same count of seconds read on a wall clock.
ZoneRules::LocalTime wall(int y, unsigned mo, unsigned d, int h = 0, int mi = 0) {
    return utc(y, mo, d, h, mi);
}

// A TZif file (RFC 8536) put together byte by byte.
struct TzifType {
    std::int32_t offset;
    bool daylight;
    std::string abbreviation;
};

void bigEndian(std::string& out, std::uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::string tzifBlock(char version, const std::vector<std::pair<std::int64_t, int>>& transitions,
                      const std::vector<TzifType>& types, int timeSize, int leapCount = 0,
                      std::int32_t leapCorrection = 0) {
    std::string characters;
    std::vector<std::size_t> indices;
    for (const TzifType& type : types) {
        indices.push_back(characters.size());
        characters += type.abbreviation + '\0';
    }
    std::string out = "TZif";
    out += version;
    out += std::string(15, '\0');
    for (const std::uint64_t count :
         {std::uint64_t{0}, std::uint64_t{0}, std::uint64_t(leapCount), std::uint64_t(transitions.size()),
          std::uint64_t(types.size()), std::uint64_t(characters.size())})
        bigEndian(out, count, 4);
    for (const auto& [at, type] : transitions) bigEndian(out, static_cast<std::uint64_t>(at), timeSize);
    for (const auto& [at, type] : transitions) bigEndian(out, static_cast<std::uint64_t>(type), 1);
    for (std::size_t i = 0; i < types.size(); ++i) {
        bigEndian(out, static_cast<std::uint32_t>(types[i].offset), 4);
        bigEndian(out, types[i].daylight ? 1 : 0, 1);
        bigEndian(out, indices[i], 1);
    }
    out += characters;
    // Leap seconds all counted from 1970 on, as a test needs no more.
    for (int i = 0; i < leapCount; ++i) {
        bigEndian(out, 0, timeSize);
        bigEndian(out, static_cast<std::uint32_t>(leapCorrection), 4);
    }
    return out;
}

std::string tzif(char version, const std::vector<std::pair<std::int64_t, int>>& transitions,
                 const std::vector<TzifType>& types, const std::string& footer, int leapCount = 0,
                 std::int32_t leapCorrection = 0) {
    std::string bytes = tzifBlock(version, {}, {{0, false, "LMT"}}, 4, 0);
    if (version == '\0') return tzifBlock(version, transitions, types, 4, leapCount, leapCorrection);
    return bytes + tzifBlock(version, transitions, types, 8, leapCount, leapCorrection) + '\n' + footer +
           '\n';
}

TEST(ZoneRulesTest, CivilDatesRoundTrip) {
    EXPECT_EQ(marrowdeck::daysFromCivil({1970, 1, 1}), 0);
    EXPECT_EQ(marrowdeck::daysFromCivil({2000, 3, 1}), 11017);
    EXPECT_EQ(marrowdeck::weekdayOfDays(marrowdeck::daysFromCivil({2026, 3, 8})), 0u);  // a Sunday
    for (std::int64_t day = -800000; day < 800000; day += 17) {
        const CivilDate date = marrowdeck::civilFromDays(day);
        ASSERT_EQ(marrowdeck::daysFromCivil(date), day);
    }
    EXPECT_EQ(marrowdeck::daysInMonth(2024, 2), 29u);
    EXPECT_EQ(marrowdeck::daysInMonth(2100, 2), 28u);
}

TEST(ZoneRulesTest, ReadsTzifFilesOfEachVersion) {
    // Honolulu's last changes, and its rule for the time after them.
    const std::vector<TzifType> types = {
        {-37800, false, "HST"}, {-34200, true, "HDT"}, {-36000, false, "HST"}};
    const std::vector<std::pair<std::int64_t, int>> changes = {
        {utc(1933, 4, 30, 12, 30), 1}, {utc(1933, 5, 21, 11, 30), 0}, {utc(1947, 6, 8, 12, 30), 2}};
    for (const char version : {'\0', '2', '3', '4'}) {
        SCOPED_TRACE(std::string("version ") + (version ? version : '1'));
        const std::optional<ZoneRules> zone = ZoneRules::fromTzif(tzif(version, changes, types, "HST10"));
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->offsetAt(utc(1933, 1, 1)), -37800);
        EXPECT_EQ(zone->periodAt(utc(1933, 5, 1)), (ZoneRules::Period{-34200, true, "HDT"}));
        EXPECT_EQ(zone->offsetAt(utc(1940, 1, 1)), -37800);
        EXPECT_EQ(zone->periodAt(utc(2026, 7, 1)), (ZoneRules::Period{-36000, false, "HST"}));
        EXPECT_EQ(zone->nextChange(utc(1933, 5, 1)), utc(1933, 5, 21, 11, 30));
        EXPECT_EQ(zone->nextChange(utc(1950, 1, 1)), std::nullopt);
    }
}

TEST(ZoneRulesTest, FollowsTheRuleAfterTheLastListedChange) {
    // A file that stops listing changes in 2007 leaves the years after to
    // its rule; version 3 allows rule times past a day and below zero.
    const std::vector<TzifType> types = {{-18000, false, "EST"}, {-14400, true, "EDT"}};
    const std::optional<ZoneRules> newYork = ZoneRules::fromTzif(
        tzif('2', {{utc(2007, 3, 11, 7), 1}, {utc(2007, 11, 4, 6), 0}}, types, "EST5EDT,M3.2.0,M11.1.0"));
    ASSERT_TRUE(newYork);
    EXPECT_EQ(newYork->periodAt(utc(2026, 3, 8, 6, 59)).abbreviation, "EST");
    EXPECT_EQ(newYork->periodAt(utc(2026, 3, 8, 7)).abbreviation, "EDT");
    EXPECT_EQ(newYork->periodAt(utc(2026, 11, 1, 5, 59)).abbreviation, "EDT");
    EXPECT_EQ(newYork->periodAt(utc(2026, 11, 1, 6)).abbreviation, "EST");
    EXPECT_EQ(newYork->periodAt(utc(2400, 7, 1)).abbreviation, "EDT");
    EXPECT_EQ(newYork->nextChange(utc(2026, 1, 1)), utc(2026, 3, 8, 7));
    EXPECT_EQ(newYork->nextChange(utc(2026, 3, 8, 7)), utc(2026, 11, 1, 6));

    const std::optional<ZoneRules> nuuk = ZoneRules::fromPosixTz("<-02>2<-01>,M3.5.0/-1,M10.5.0/0");
    ASSERT_TRUE(nuuk);
    // The last Sunday of March 2026 is the 29th: at -1:00 there, 01:00 UTC.
    EXPECT_EQ(nuuk->nextChange(utc(2026, 1, 1)), utc(2026, 3, 29, 1));
    EXPECT_EQ(nuuk->periodAt(utc(2026, 7, 1)), (ZoneRules::Period{-3600, true, "-01"}));

    // Daylight time all year: the changes meet and none is left.
    const std::optional<ZoneRules> always = ZoneRules::fromPosixTz("EST5EDT,0/0,J365/25");
    ASSERT_TRUE(always);
    for (const ZoneRules::Instant at : {utc(2026, 1, 1), utc(2026, 1, 1, 5), utc(2026, 12, 31, 23)})
        EXPECT_EQ(always->offsetAt(at), -14400) << at;
    EXPECT_EQ(always->nextChange(utc(2026, 1, 1)), std::nullopt);

    // The southern summer spans the new year.
    const std::optional<ZoneRules> sydney = ZoneRules::fromPosixTz("AEST-10AEDT,M10.1.0,M4.1.0/3");
    ASSERT_TRUE(sydney);
    EXPECT_EQ(sydney->offsetAt(utc(2026, 1, 15)), 39600);
    EXPECT_EQ(sydney->offsetAt(utc(2026, 7, 15)), 36000);
    EXPECT_EQ(ZoneRules::fromPosixTz("<+0545>-5:45")->offsetAt(utc(2026, 7, 15)), 20700);
}

TEST(ZoneRulesTest, TurnsAwayWhatIsNoZone) {
    const std::vector<TzifType> types = {{0, false, "UTC"}};
    const std::vector<std::string> broken = {
        "",
        "TZif",
        "TZjf2" + std::string(100, '\0'),
        tzif('2', {}, types, "UTC0").substr(0, 60),
        // Leap seconds: a "right/" zone, whose times are not system times.
        tzif('2', {}, types, "UTC0", 1),
        // A change to a period that is not there.
        tzif('2', {{0, 3}}, types, "UTC0"),
        // Changes out of order.
        tzif('2', {{100, 0}, {50, 0}}, types, "UTC0"),
    };
    for (const std::string& bytes : broken) EXPECT_FALSE(ZoneRules::fromTzif(bytes)) << bytes.size();
    for (const char* text : {"", "E5", "EST", "EST5EDT,M3.2.0", "EST5EDT,M13.2.0,M11.1.0", "EST5EDT,J0,J365",
                             "<+05>", "EST5 ", "EST25"})
        EXPECT_FALSE(ZoneRules::fromPosixTz(text)) << text;
}

TEST(ZoneRulesTest, ReadsSkippedAndRepeatedWallTimes) {
    struct Case {
        const char* zone;
        ZoneRules::LocalTime local;
        ZoneRules::Instant offsetBefore;
        ZoneRules::Instant nextValid;
    };
    const Case cases[] = {
        // Skipped: 02:30 read with the offset before the change, or as 03:00.
        {"America/New_York", wall(2026, 3, 8, 2, 30), utc(2026, 3, 8, 7, 30), utc(2026, 3, 8, 7)},
        {"Europe/London", wall(2026, 3, 29, 1, 30), utc(2026, 3, 29, 1, 30), utc(2026, 3, 29, 1)},
        // Half an hour forward at 02:00.
        {"Australia/Lord_Howe", wall(2026, 10, 4, 2, 15), utc(2026, 10, 3, 15, 45), utc(2026, 10, 3, 15, 30)},
        {"Pacific/Chatham", wall(2026, 9, 27, 2, 45), utc(2026, 9, 26, 14), utc(2026, 9, 26, 14)},
        // Repeated: the first time the clock shows it.
        {"America/New_York", wall(2026, 11, 1, 1, 30), utc(2026, 11, 1, 5, 30), utc(2026, 11, 1, 5, 30)},
        {"Europe/Berlin", wall(2026, 10, 25, 2, 30), utc(2026, 10, 25, 0, 30), utc(2026, 10, 25, 0, 30)},
        // Neither.
        {"Asia/Kolkata", wall(2026, 3, 8, 2, 30), utc(2026, 3, 7, 21), utc(2026, 3, 7, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const std::shared_ptr<const ZoneRules> zone = SystemZones::shared().zone(c.zone);
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->toInstant(c.local, ZoneRules::Gap::offsetBefore), c.offsetBefore);
        EXPECT_EQ(zone->toInstant(c.local, ZoneRules::Gap::nextValid), c.nextValid);
    }
}

TEST(ZoneRulesTest, ReadsOnlyZoneFilesInsideTheFolder) {
    SystemZones& zones = SystemZones::shared();
    for (const char* name :
         {"", "FOO", "../../etc/passwd", "/etc/localtime", "America//New_York", "America/./New_York",
          "zone.tab", "tzdata.zi", "America", "America/New York", "right/America/New_York"})
        EXPECT_EQ(zones.zone(name), nullptr) << name;
    EXPECT_NE(zones.zone("America/New_York"), nullptr);
    EXPECT_NE(zones.zone("UTC"), nullptr);
}

// The computer's own zone in every form the TZ variable takes names the
// same rules. Offsets from Python's zoneinfo (Europe/Berlin): +01:00 on
// 15 January 2026 and +02:00 on 15 July; the change of 29 March 2026 at
// 01:00Z.
TEST(ZoneRulesTest, ReadsTheLocalZoneInEveryForm) {
    SystemZones& zones = SystemZones::shared();
    for (const char* setting : {"Europe/Berlin", ":Europe/Berlin", ":/usr/share/zoneinfo/Europe/Berlin",
                                "/usr/share/zoneinfo/Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3",
                                "right/Europe/Berlin", ":right/Europe/Berlin"}) {
        SCOPED_TRACE(setting);
        const std::shared_ptr<const ZoneRules> zone = zones.local(setting);
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->offsetAt(utc(2026, 1, 15)), 3600);
        EXPECT_EQ(zone->offsetAt(utc(2026, 7, 15)), 7200);
        EXPECT_EQ(zone->nextChange(utc(2026, 1, 1)), utc(2026, 3, 29, 1));
        EXPECT_EQ(zone->toInstant(wall(2026, 3, 29, 2, 30), ZoneRules::Gap::offsetBefore),
                  utc(2026, 3, 29, 1, 30));
    }
    // The system's own zone file.
    EXPECT_TRUE(zones.local(""));
    EXPECT_TRUE(zones.local(":/etc/localtime"));
    for (const char* setting : {"Not/AZone", ":/etc/passwd", "/usr/share/zoneinfo/Not/AZone", "E5"})
        EXPECT_EQ(zones.local(setting), nullptr) << setting;

    EXPECT_EQ(zones.localIdentifier(":/usr/share/zoneinfo/Europe/Berlin"), "Europe/Berlin");
    EXPECT_EQ(zones.localIdentifier("/usr/share/zoneinfo/../zoneinfo/Europe/Berlin"), "Europe/Berlin");
    EXPECT_EQ(zones.localIdentifier("/usr/share/zoneinfo/../../../etc/passwd"),
              "/usr/share/zoneinfo/../../../etc/passwd");
    EXPECT_EQ(zones.localIdentifier("CET-1CEST,M3.5.0,M10.5.0/3"), "CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(zones.localIdentifier(":Europe/Berlin"), "Europe/Berlin");
}

// A zone that counts leap seconds lists its changes 27 seconds later (in
// 2026) than its plain twin; on the system clock they are the same.
TEST(ZoneRulesTest, ReadsZonesCountingLeapSecondsOnTheSystemClock) {
    const std::vector<TzifType> types = {{3600, false, "CET"}, {7200, true, "CEST"}};
    const std::optional<ZoneRules> zone = ZoneRules::fromTzif(
        tzif('2', {{utc(2026, 3, 29, 1) + 27, 1}}, types, "CET-1CEST,M3.5.0,M10.5.0/3", 1, 27),
        ZoneRules::LeapSeconds::onSystemClock);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->nextChange(utc(2026, 1, 1)), utc(2026, 3, 29, 1));
    const std::shared_ptr<const ZoneRules> right = SystemZones::shared().local("right/America/New_York");
    const std::shared_ptr<const ZoneRules> plain = SystemZones::shared().zone("America/New_York");
    ASSERT_TRUE(right && plain);
    // The file lists its changes as far as its table of leap seconds is
    // known to hold (glibc follows it no further either).
    int changes = 0;
    for (std::optional<ZoneRules::Instant> at = utc(1970, 1, 1); at; at = right->nextChange(*at), ++changes) {
        ASSERT_EQ(right->periodAt(*at), plain->periodAt(*at)) << *at;
        if (right->nextChange(*at)) {
            ASSERT_EQ(right->nextChange(*at), plain->nextChange(*at)) << *at;
        }
    }
    EXPECT_GT(changes, 100);
}

// Qt's zones never read $TZDIR; the zones here follow the same folder.
TEST(ZoneRulesTest, TheSystemFolderIsTheOneQtReads) {
    const char* old = std::getenv("TZDIR");
    const std::string kept = old ? old : "";
    ::setenv("TZDIR", "/tmp", 1);
    EXPECT_EQ(SystemZones::systemFolder(), "/usr/share/zoneinfo");
    if (old)
        ::setenv("TZDIR", kept.c_str(), 1);
    else
        ::unsetenv("TZDIR");
}

// The system lists a zone only where its file is there; each one reads.
TEST(ZoneRulesTest, EveryZoneTheSystemListsResolves) {
    SystemZones& zones = SystemZones::shared();
    const std::vector<std::string>& listed = zones.identifiers();
    EXPECT_GT(listed.size(), 400u);
    for (const std::string& zone : testsupport::systemTabZones()) {
        EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), zone)) << zone;
        EXPECT_NE(zones.zone(zone), nullptr) << zone;
    }
    for (const std::string& zone : listed) EXPECT_NE(zones.zone(zone), nullptr) << zone;
}

// Every zone agrees with glibc, which reads the same files: at each change
// we find (on both sides of it) and on the first of every month to 2100.
TEST(ZoneRulesTest, AgreesWithGlibcOnEveryZone) {
    SystemZones& zones = SystemZones::shared();
    for (const std::string& id : zones.identifiers()) {
        const std::shared_ptr<const ZoneRules> zone = zones.zone(id);
        ASSERT_TRUE(zone) << id;
        const testsupport::GlibcZone glibc(id);
        int mismatches = 0;
        auto check = [&](ZoneRules::Instant at) {
            const ZoneRules::Period period = zone->periodAt(at);
            const testsupport::GlibcZone::Reading expected = glibc.at(at);
            if (period.offset == expected.offset && period.abbreviation == expected.abbreviation) return;
            if (++mismatches <= 3)
                ADD_FAILURE() << id << " at " << at << ": " << period.offset << " " << period.abbreviation
                              << ", glibc " << expected.offset << " " << expected.abbreviation;
        };
        for (std::optional<ZoneRules::Instant> change = zone->nextChange(utc(1970, 1, 1));
             change && *change < utc(2045, 1, 1); change = zone->nextChange(*change)) {
            check(*change - 1);
            check(*change);
        }
        for (int year = 1970; year <= 2100; ++year)
            for (unsigned month = 1; month <= 12; ++month) check(utc(year, month, 1, 12));
    }
}

}  // namespace
