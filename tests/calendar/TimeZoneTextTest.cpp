/*
 * Checks how zone identifiers, offsets and clock times are turned into text for the calendar, and
 * which zones can be selected. Each piece is tested alone first, then city, detail and offset are
 * tested together in the menu labels. Expected texts are exact, including the minus sign U+2212.
 * Zones with daylight saving are looked at in both January and July.
 */
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <ostream>

#include "calendar/CalendarSettings.h"
#include "calendar/TimeZoneText.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using namespace stashwell;

// Together with `summer` this gives one moment on each side of the daylight saving change, so New
// York can be expected as EST and as EDT.
const QDateTime winter(QDate(2026, 1, 14), QTime(12, 0), Qt::UTC);
const QDateTime summer(QDate(2026, 7, 14), QTime(12, 0), Qt::UTC);

TEST(TimeZoneTextTest, CityNames) {
    // Only the text is split, without a look at whether the zone exists, so "Mars/Base" still
    // gives "Base". A lone "/" has nothing after the slash and is returned unchanged.
    const std::vector<std::pair<QString, QString>> cases{
        {"America/New_York", "New York"},
        {"America/Argentina/Buenos_Aires", "Buenos Aires"},
        {"UTC", "UTC"},
        {"Mars/Base", "Base"},
        {"", ""},
        {"/", "/"},
    };
    for (const auto& [id, city] : cases) EXPECT_EQ(timeZoneCity(id), city) << id.toStdString();
}

TEST(TimeZoneTextTest, OffsetTexts) {
    // The numeric zones have fixed offsets that named zones rarely have: -12600 s is 3:30 behind
    // UTC, and -59 s rounds to zero hours and minutes but keeps its minus sign. New York in July
    // shows that the offset is taken at the given moment.
    const std::vector<std::tuple<QTimeZone, QDateTime, QString>> cases{
        {QTimeZone("Asia/Kolkata"), winter, "UTC+5:30"},
        {QTimeZone("Asia/Kathmandu"), winter, "UTC+5:45"},
        {QTimeZone("America/Sao_Paulo"), winter, "UTC\u22123"},
        {QTimeZone("Africa/Abidjan"), winter, "UTC+0"},
        {QTimeZone(-3 * 3600 - 1800), winter, "UTC\u22123:30"},
        {QTimeZone(-59), winter, "UTC\u22120"},
        {QTimeZone("America/New_York"), summer, "UTC\u22124"},
    };
    for (const auto& [zone, at, text] : cases)
        EXPECT_EQ(utcOffsetText(zone.offsetFromUtc(at)), text) << zone.id().data();
}

TEST(TimeZoneTextTest, DetailsPreferTheCuratedThenANamedAbbreviation) {
    // The same zone can change kind with the season: Dublin has a name of its own in July but
    // shows its offset in January.
    const std::vector<std::tuple<const char*, QDateTime, QString>> cases{
        {"America/New_York", winter, "EST"},
        {"America/New_York", summer, "EDT"},
        {"Europe/London", summer, "BST"},
        // Not curated: the system's name when it is one, the offset when it
        // only restates it ("GMT", "+0545", "-03").
        {"Europe/Dublin", summer, "IST"},
        {"Europe/Dublin", winter, "UTC+0"},
        {"Asia/Kathmandu", winter, "UTC+5:45"},
        {"America/Sao_Paulo", winter, "UTC\u22123"},
        {"Asia/Dhaka", winter, "UTC+6"},
    };
    for (const auto& [id, at, text] : cases) EXPECT_EQ(zoneDetailText(QTimeZone(id), at), text) << id;
}

TEST(TimeZoneTextTest, LabelsOfTheZonesMenu) {
    // The detail and the offset stand side by side in the brackets, but a detail that is itself
    // the offset is written once, as for Abidjan. An unknown zone keeps its whole identifier here,
    // although timeZoneCity would shorten it to "Base".
    EXPECT_EQ(timeZoneLabel("America/New_York", winter), "New York (EST, UTC\u22125)");
    EXPECT_EQ(timeZoneLabel("Europe/London", summer), "London (BST, UTC+1)");
    EXPECT_EQ(timeZoneLabel("Asia/Kathmandu", winter), "Kathmandu (UTC+5:45)");
    EXPECT_EQ(timeZoneLabel("Africa/Abidjan", winter), "Abidjan (UTC+0)");
    EXPECT_EQ(timeZoneLabel("Mars/Base", winter), "Mars/Base");
}

TEST(TimeZoneTextTest, ClockTimesArePinnedToAPlainSpaceBeforeTheMarker) {
    // An afternoon hour is needed to tell the clocks apart: 15:05 reads 3:05 with a marker in
    // 12-hour locales. Newer locale data puts a narrow no-break space before that marker, which
    // would not equal the plain space expected here.
    const QDateTime afternoon(QDate(2026, 1, 14), QTime(15, 5), Qt::UTC);
    const std::vector<std::pair<QLocale, QString>> cases{
        {QLocale(QLocale::English, QLocale::UnitedStates), "3:05 PM"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "15:05"},
        {QLocale(QLocale::French, QLocale::France), "15:05"},
        {QLocale(QLocale::English, QLocale::Australia), "3:05 PM"},
    };
    for (const auto& [locale, text] : cases)
        EXPECT_EQ(clockTime(afternoon, locale), text) << locale.name().data();
}

TEST(TimeZoneTextTest, SelectableZonesNamePlaces) {
    // Mixes places with identifiers that name none: bare UTC and GMT, fixed offsets under Etc and
    // SystemV, and the regional names under US and Canada. Three-part identifiers such as Buenos
    // Aires must survive the filter.
    const QList<QByteArray> system{"Africa/Abidjan",
                                   "America/Argentina/Buenos_Aires",
                                   "Etc/GMT+5",
                                   "US/Eastern",
                                   "SystemV/EST5",
                                   "UTC",
                                   "GMT",
                                   "Canada/Atlantic",
                                   "Europe/Dublin"};
    EXPECT_EQ(CalendarSettings::selectableTimeZones(system),
              (QStringList{"Africa/Abidjan", "America/Argentina/Buenos_Aires", "Europe/Dublin"}));
    const QStringList all = CalendarSettings::selectableTimeZones();
    // Only a lower bound, because the number of zones varies with the time zone data in use.
    EXPECT_GT(all.size(), 300);
    // A common zone that the filter removed would be offered in one list and missing from the
    // other.
    for (const QString& common : CalendarSettings::commonTimeZones())
        EXPECT_TRUE(all.contains(common)) << common.toStdString();
    // The length is pinned, so adding or removing a common zone means changing this number too.
    EXPECT_EQ(CalendarSettings::commonTimeZones().size(), 25);
}

}  // namespace
