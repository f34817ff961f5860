#pragma once
// How a time zone and a time of day read in the converter, the zones editor
// and the calendar's zone menus: a zone's short label, and a time of day as
// the user's locale writes it. The city and the offset text are
// TimeZoneLabels' timeZoneCity and utcOffsetText.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>

#include "calendar/TimeZoneLabels.h"

namespace stashwell {

// The zone an identifier names, or none: an empty or unknown identifier
// names no zone (the system would read an empty one as its own zone).
std::optional<QTimeZone> zoneNamed(const QString& zoneId);
std::optional<QTimeZone> zoneNamed(const QByteArray& zoneId);

// The curated abbreviation of the zone at `at` ("EST", "BST"), or none for a
// zone outside the curated table.
std::optional<QString> curatedZoneAbbreviation(const QTimeZone& zone, const QDateTime& at);

// The system's abbreviation of the zone at `at`, or none when it has none
// that names the zone: a "GMT+5" or a numeric "+0545" only restates the
// offset.
std::optional<QString> systemZoneAbbreviation(const QTimeZone& zone, const QDateTime& at);

// The short label of a zone at `at`: its curated abbreviation, else the
// system's, else its offset text.
QString zoneDetailText(const QTimeZone& zone, const QDateTime& at);

// The time of day to the minute as the locale writes it: "3:00 PM" where the
// locale uses a 12-hour clock, "15:00" elsewhere. The space before the
// marker is a plain one whatever the locale data holds, so texts pasted
// elsewhere read alike.
QString clockTimeFormat(const QLocale& locale);
QString clockTime(const QDateTime& time, const QLocale& locale);
// The hour alone the same way: "3 PM" or "15".
QString clockHour(const QDateTime& time, const QLocale& locale);

// A day and its abbreviated month in the locale's order: "MMM d" ("Mar 3")
// or "d MMM" ("3 Mar").
QString dayMonthFormat(const QLocale& locale);

}  // namespace stashwell
