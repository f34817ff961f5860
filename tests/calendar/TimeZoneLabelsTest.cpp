/*
 * Checks the texts that name a time zone: the bare UTC offset, the long label with city,
 * abbreviation and offset, and the short label. The tables pair inputs with exact expected texts,
 * and the labels are asked for at one fixed winter moment.
 */
#include <gtest/gtest.h>

#include "calendar/TimeZoneLabels.h"

using namespace stashwell;

namespace {

// Abbreviations and offsets depend on the date. A fixed day in January keeps New York at EST and
// UTC−5 whenever the tests run.
const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
// The labels use the real minus sign U+2212, not the ASCII hyphen, and the two do not compare
// equal.
const QString minus = QString(QChar(0x2212));

// Left-over seconds are dropped: 3630 s is one hour and 30 s, shown as UTC+1. The sign is kept
// when the hour is zero, so -1800 s gives 0:30 with a minus.
TEST(TimeZoneLabelsTest, OffsetTextShowsMinutesOnlyWhenThereAreSome) {
    const struct {
        int seconds;
        QString text;
    } cases[] = {
        {0, QStringLiteral("UTC+0")},
        {-(3 * 3600 + 1800), QStringLiteral("UTC") + minus + QStringLiteral("3:30")},
        {5 * 3600 + 45 * 60, QStringLiteral("UTC+5:45")},
        {-1800, QStringLiteral("UTC") + minus + QStringLiteral("0:30")},
        {3630, QStringLiteral("UTC+1")},
        {9 * 3600, QStringLiteral("UTC+9")},
    };
    for (const auto& c : cases) EXPECT_EQ(utcOffsetText(c.seconds), c.text) << c.seconds;
}

TEST(TimeZoneLabelsTest, LongLabelsLeaveOutAbbreviationsThatAreOnlyOffsets) {
    // The city is the last part of the identifier with underscores turned into spaces. An
    // identifier that names no known zone comes back whole, and an empty one gives an empty label.
    const struct {
        const char* zone;
        QString label;
    } cases[] = {
        {"America/New_York", QStringLiteral("New York (EST, UTC") + minus + QStringLiteral("5)")},
        {"America/St_Johns", QStringLiteral("St Johns (NST, UTC") + minus + QStringLiteral("3:30)")},
        // The tz data names these zones by their offsets ("-03", "+0545").
        {"America/Sao_Paulo", QStringLiteral("Sao Paulo (UTC") + minus + QStringLiteral("3)")},
        {"Asia/Kathmandu", QStringLiteral("Kathmandu (UTC+5:45)")},
        {"UTC", QStringLiteral("UTC (UTC+0)")},
        {"America/Argentina/Buenos_Aires",
         QStringLiteral("Buenos Aires (UTC") + minus + QStringLiteral("3)")},
        {"Mars/Olympus", QStringLiteral("Mars/Olympus")},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeZoneLabel(QString::fromUtf8(c.zone), winter), c.label) << c.zone;
}

TEST(TimeZoneLabelsTest, ShortLabelsPreferTheCuratedNameExceptForTheSystemZone) {
    // New York is EST whether or not it is the system zone. Kathmandu and Sao Paulo, whose
    // abbreviations only restate the offset, give the city when they are the system zone.
    const struct {
        const char* zone;
        const char* system;
        const char* label;
    } cases[] = {
        {"America/New_York", "Europe/Berlin", "EST"},
        {"America/New_York", "America/New_York", "EST"},
        {"Asia/Kathmandu", "Asia/Kathmandu", "Kathmandu"},
        {"America/Sao_Paulo", "America/Sao_Paulo", "Sao Paulo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortTimeZoneLabel(QTimeZone(c.zone), winter, c.system), QString::fromUtf8(c.label))
            << c.zone;
}

}  // namespace
