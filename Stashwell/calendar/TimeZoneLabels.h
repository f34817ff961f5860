#pragma once
// The names a time zone is shown by: a long label for menus and pickers
// ("New York (EST, UTC−5)") and a short one for headings ("EST", or a city).
// Both describe the zone at the instant given.
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include "calendar/ComputerZone.h"

namespace stashwell {

// The last piece of the identifier with "_" as spaces ("Buenos Aires"); the
// identifier itself when it has no piece.
QString timeZoneCity(const QString& identifier);
// "UTC+5:30", "UTC−3" (with U+2212 MINUS SIGN), "UTC+0".
QString utcOffsetText(int offsetSeconds);
// The zone's abbreviation when it is a name: none when the tz data has only
// "GMT+1"-style or numeric ones ("+0530", "-03").
QString namedAbbreviation(const QTimeZone& zone, const QDateTime& at);

// The identifier unchanged when it names no zone.
QString timeZoneLabel(const QString& identifier, const QDateTime& at = QDateTime::currentDateTimeUtc());
// systemZoneId: the identifier of the system's current zone, which always
// shows its own abbreviation (never the curated table's).
QString shortTimeZoneLabel(const QTimeZone& zone, const QDateTime& at = QDateTime::currentDateTimeUtc(),
                           const QByteArray& systemZoneId = computerZoneId());

}  // namespace stashwell
