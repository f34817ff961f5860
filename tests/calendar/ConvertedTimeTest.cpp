#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <ostream>

#include "calendar/ConvertedTime.h"
#include "calendar/TimeConversionSummary.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using marrowdeck::TimeConversion;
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

}  // namespace
