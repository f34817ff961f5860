#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <ctime>
#include <ostream>

#include "calendar/ComputerZone.h"
#include "calendar/ConvertedTime.h"
#include "calendar/TimeConversionSummary.h"
#include "calendar/TimeZoneLabels.h"
#include "support/SystemZoneOracle.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using marrowdeck::TimeConversion;
using stashwell::conversionMoment;
using stashwell::ConvertedTime;
using stashwell::convertedTimes;
using stashwell::timeConversionSummary;

const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
const QStringList defaultZones{"America/New_York", "America/Los_Angeles"};

TimeConversion::Clock::time_point utc(int year, int month, int day, int hour, int minute = 0) {
    const QDateTime time(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
    return TimeConversion::Clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

QTimeZone zone(const char* id) { return QTimeZone(QByteArray(id)); }

// A card written as "city|time|detail|flags|note": flags L (local), S (source).
QString written(const ConvertedTime& card) {
    QString flags = QString(card.isLocal ? "L" : "") + (card.isSource ? "S" : "");
    return card.name + '|' + card.time + '|' + card.detail + '|' + flags + '|' + card.dayNote.value_or("");
}

QStringList writtenCards(const QStringList& zones, const char* local, const TimeConversion& conversion,
                         const QLocale& locale = usEnglish) {
    QStringList out;
    for (const ConvertedTime& card : convertedTimes(zones, zone(local), conversion, locale))
        out << written(card);
    return out;
}

TEST(ConvertedTimeTest, CardsListTheLocalZoneTheTypedZoneAndTheConfiguredZonesOnce) {
    // 3pm EST on 14 January 2026 is 20:00 UTC.
    const TimeConversion threeEastern{utc(2026, 1, 14, 20), "America/New_York", false, false};
    const TimeConversion threeTokyo{utc(2026, 1, 14, 6), "Asia/Tokyo", false, false};
    const TimeConversion twoDublin{utc(2026, 1, 14, 14), "Europe/Dublin", false, false};
    const TimeConversion threeHere{utc(2026, 1, 14, 15), "Europe/Dublin", true, false};
    struct Case {
        const char* what;
        QStringList zones;
        TimeConversion conversion;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"a configured typed zone keeps its place",
         defaultZones,
         threeEastern,
         {"Dublin|8:00 PM|Your time|L|", "New York|3:00 PM|EST|S|", "Los Angeles|12:00 PM|PST||"}},
        {"a typed zone not configured comes second",
         defaultZones,
         threeTokyo,
         {"Dublin|6:00 AM|Your time|L|", "Tokyo|3:00 PM|JST|S|", "New York|1:00 AM|EST||",
          "Los Angeles|10:00 PM|PST||day before"}},
        {"no zones: the local and the typed zone",
         {},
         threeEastern,
         {"Dublin|8:00 PM|Your time|L|", "New York|3:00 PM|EST|S|"}},
        {"unknown, repeated and local identifiers give no card of their own",
         {"Mars/Base", "Europe/Dublin", "America/New_York", "America/New_York", ""},
         threeEastern,
         {"Dublin|8:00 PM|Your time|L|", "New York|3:00 PM|EST|S|"}},
        {"a time typed in the local zone by name",
         defaultZones,
         twoDublin,
         {"Dublin|2:00 PM|Your time|LS|", "New York|9:00 AM|EST||", "Los Angeles|6:00 AM|PST||"}},
        {"a time without a zone marks no source",
         defaultZones,
         threeHere,
         {"Dublin|3:00 PM|Your time|L|", "New York|10:00 AM|EST||", "Los Angeles|7:00 AM|PST||"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writtenCards(c.zones, "Europe/Dublin", c.conversion), c.expected) << c.what;
}

TEST(ConvertedTimeTest, CardsNoteADayThatDiffersFromTheTypedDay) {
    // 11pm PST on 14 January is 07:00 UTC on the 15th.
    const TimeConversion latePacific{utc(2026, 1, 15, 7), "America/Los_Angeles", false, false};
    EXPECT_EQ(writtenCards({"Europe/Paris"}, "America/Los_Angeles", latePacific),
              (QStringList{"Los Angeles|11:00 PM|Your time|LS|", "Paris|8:00 AM|CET||next day"}));
    // Seen from Europe the local card carries the note too.
    EXPECT_EQ(writtenCards({}, "Europe/Paris", latePacific),
              (QStringList{"Paris|8:00 AM|Your time|L|next day", "Los Angeles|11:00 PM|PST|S|"}));
    // 1am in Tokyo on the 15th is still the 14th in the Americas.
    const TimeConversion earlyTokyo{utc(2026, 1, 14, 16), "Asia/Tokyo", false, false};
    EXPECT_EQ(writtenCards({"America/Chicago"}, "America/New_York", earlyTokyo),
              (QStringList{"New York|11:00 AM|Your time|L|day before", "Tokyo|1:00 AM|JST|S|",
                           "Chicago|10:00 AM|CST||day before"}));
}

TEST(ConvertedTimeTest, ZonesWithoutANamedAbbreviationShowTheirOffset) {
    const TimeConversion noonHere{utc(2026, 1, 14, 12), "Europe/London", true, false};
    EXPECT_EQ(writtenCards({"Asia/Kathmandu", "Africa/Abidjan", "Asia/Kolkata"}, "Europe/London", noonHere),
              (QStringList{"London|12:00 PM|Your time|L|", "Kathmandu|5:45 PM|UTC+5:45||",
                           "Abidjan|12:00 PM|UTC+0||", "Kolkata|5:30 PM|IST||"}));
    EXPECT_EQ(timeConversionSummary({"Asia/Kathmandu"}, noonHere, zone("Europe/London"), usEnglish),
              "12:00 PM London · 5:45 PM Kathmandu");
}

TEST(ConvertedTimeTest, TimesFollowTheLocaleClock) {
    const TimeConversion threeEastern{utc(2026, 1, 14, 20), "America/New_York", false, false};
    EXPECT_EQ(
        writtenCards({}, "Europe/Dublin", threeEastern, QLocale(QLocale::English, QLocale::UnitedKingdom)),
        (QStringList{"Dublin|20:00|Your time|L|", "New York|15:00|EST|S|"}));
    EXPECT_EQ(writtenCards({}, "Europe/Berlin", threeEastern, QLocale(QLocale::German, QLocale::Germany)),
              (QStringList{"Berlin|21:00|Your time|L|", "New York|15:00|EST|S|"}));
}

TEST(ConvertedTimeTest, SummaryPutsTheTypedZoneFirst) {
    const TimeConversion threeEastern{utc(2026, 1, 14, 20), "America/New_York", false, false};
    const TimeConversion threeHere{utc(2026, 1, 14, 15), "Europe/Dublin", true, false};
    const TimeConversion summerEastern{utc(2026, 7, 14, 19), "America/New_York", false, false};
    const QTimeZone dublin = zone("Europe/Dublin");
    EXPECT_EQ(timeConversionSummary(defaultZones, threeEastern, dublin, usEnglish),
              "3:00 PM EST · 8:00 PM Dublin · 12:00 PM PST");
    EXPECT_EQ(timeConversionSummary(defaultZones, threeHere, dublin, usEnglish),
              "3:00 PM Dublin · 10:00 AM EST · 7:00 AM PST");
    EXPECT_EQ(timeConversionSummary(defaultZones, summerEastern, dublin, usEnglish),
              "3:00 PM EDT · 8:00 PM Dublin · 12:00 PM PDT");
    EXPECT_EQ(timeConversionSummary({}, threeEastern, dublin, usEnglish), "3:00 PM EST · 8:00 PM Dublin");
}

// A typed time in a zone whose rules changed after 2022, read and shown with
// the system's zone data: the cards, their labels and the calendar's zone
// labels agree with glibc reading the same files.
TEST(ConvertedTimeTest, CardsAndLabelsFollowTheSystemsZoneData) {
    const QLocale german(QLocale::German, QLocale::Germany);
    const std::string berlin = "Europe/Berlin";
    auto clock = [](std::int64_t wall) {
        return QStringLiteral("%1:%2")
            .arg((wall / 3600 % 24 + 24) % 24, 2, 10, QLatin1Char('0'))
            .arg((wall / 60 % 60 + 60) % 60, 2, 10, QLatin1Char('0'));
    };
    for (const testsupport::ChangedZone& c : testsupport::zonesChangedSince2022()) {
        SCOPED_TRACE(c.typed);
        // Noon there: the day the typed time falls on.
        const TimeConversion::Clock::time_point noonThere{
            std::chrono::seconds(testsupport::glibcInstant(c.zone, c.year, c.month, c.day, 12))};
        const std::optional<TimeConversion> conversion = TimeConversion::parse(c.typed, noonThere, berlin);
        ASSERT_TRUE(conversion.has_value());
        const std::int64_t instant =
            testsupport::glibcInstant(c.zone, c.year, c.month, c.day, c.hour, c.minute);
        const QDateTime moment = QDateTime::fromSecsSinceEpoch(instant, Qt::UTC);
        const testsupport::GlibcZone there(c.zone);
        const int offset = there.offset(instant);
        const QString abbreviation = QString::fromStdString(there.abbreviation(instant));
        const bool named = abbreviation.front().isLetter() && !abbreviation.startsWith("GMT") &&
                           !abbreviation.startsWith("UTC");
        const QString city = stashwell::timeZoneCity(QString::fromStdString(c.zone));
        const std::optional<std::string> curated = TimeConversion::zoneAbbreviation(c.zone, conversion->date);
        const QString shortLabel = curated ? QString::fromStdString(*curated) : named ? abbreviation : city;
        const QString detail = curated ? QString::fromStdString(*curated)
                               : named ? abbreviation
                                       : stashwell::utcOffsetText(offset);

        const QList<ConvertedTime> cards = convertedTimes({}, zone("Europe/Berlin"), *conversion, german);
        ASSERT_EQ(cards.size(), 2);
        EXPECT_EQ(cards[0].time, clock(instant + testsupport::glibcOffset(berlin, instant)));
        EXPECT_EQ(cards[1].time, clock(c.hour * 3600 + c.minute * 60));
        EXPECT_EQ(cards[1].name, city);
        EXPECT_EQ(cards[1].detail, detail);
        EXPECT_TRUE(cards[1].isSource);

        const QTimeZone typedZone = zone(c.zone.c_str());
        EXPECT_EQ(
            stashwell::timeZoneLabel(QString::fromStdString(c.zone), moment),
            city + " (" + (named ? abbreviation + ", " : QString()) + stashwell::utcOffsetText(offset) + ")");
        EXPECT_EQ(stashwell::shortTimeZoneLabel(typedZone, moment, "Europe/Berlin"), shortLabel);
    }
}

// The computer's zone set in any form the TZ variable takes gives a typed
// time and a local card that agree: "3pm" in Berlin on 15 July 2026 is
// 13:00Z (Python's zoneinfo, Europe/Berlin), shown as 3:00 PM.
TEST(ConvertedTimeTest, TheLocalCardReadsTheComputersZoneInEveryForm) {
    const QByteArray old = qgetenv("TZ");
    const bool had = qEnvironmentVariableIsSet("TZ");
    for (const char* setting :
         {":/usr/share/zoneinfo/Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3", "right/Europe/Berlin"}) {
        SCOPED_TRACE(setting);
        qputenv("TZ", setting);
        tzset();
        const std::optional<TimeConversion> conversion =
            TimeConversion::parse("3pm", utc(2026, 7, 15, 12), stashwell::computerZoneId().toStdString());
        ASSERT_TRUE(conversion.has_value());
        EXPECT_EQ(conversionMoment(*conversion), QDateTime(QDate(2026, 7, 15), QTime(13, 0), Qt::UTC));
        const QTimeZone local = stashwell::computerZone();
        EXPECT_TRUE(local.isValid());
        const QList<ConvertedTime> cards = convertedTimes({}, local, *conversion, usEnglish);
        ASSERT_FALSE(cards.isEmpty());
        EXPECT_TRUE(cards[0].isLocal);
        EXPECT_EQ(cards[0].time, "3:00 PM");
    }
    qputenv("TZ", ":/usr/share/zoneinfo/Europe/Berlin");
    EXPECT_EQ(stashwell::computerZoneId(), "Europe/Berlin");
    if (had)
        qputenv("TZ", old);
    else
        qunsetenv("TZ");
    tzset();
}

// The zone pickers offer Qt's list of zones; the converter reads each one of
// them, with the offset Qt shows for it.
TEST(ConvertedTimeTest, EveryZoneThePickersOfferIsOneTheConverterReads) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1784116800, Qt::UTC);  // 2026-07-15 12:00 UTC
    int checked = 0;
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        if (!id.contains('/')) continue;
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(TimeConversion::resolveZone(id.toLower().toStdString()), id.toStdString());
        if (id.size() > 32) continue;  // too long to type
        const TimeConversion::Clock::time_point at{std::chrono::seconds(now.toSecsSinceEpoch())};
        const std::optional<TimeConversion> noon =
            TimeConversion::parse("12:00 " + id.toStdString(), at, "UTC");
        ASSERT_TRUE(noon.has_value());
        const QDateTime there = conversionMoment(*noon).toTimeZone(QTimeZone(id));
        EXPECT_EQ(there.time(), QTime(12, 0));
        ++checked;
    }
    EXPECT_GT(checked, 300);
}

}  // namespace
