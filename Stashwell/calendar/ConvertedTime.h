#pragma once
// A typed time seen in several zones: one card per zone, the computer's own
// zone first, then the user's converter zones, with the zone the time was
// typed in added after the computer's when the user has not listed it.
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>

#include "MarrowdeckCore/TextTools/TimeConversion.h"

namespace stashwell {

struct ConvertedTime {
    QTimeZone zone;
    // The moment as hour and minute in the zone ("3:00 PM").
    QString time;
    // The zone's city ("New York").
    QString name;
    // "Your time" on the local card, else the zone's short label ("EST").
    QString detail;
    // The zone is the computer's own.
    bool isLocal = false;
    // The time was typed in this zone (never when no zone was typed).
    bool isSource = false;
    // "next day" or "day before" when the calendar day here differs from
    // the day where the time was typed.
    std::optional<QString> dayNote;
};

// The moment of a conversion as a date, and a date as such a moment.
QDateTime conversionMoment(const marrowdeck::TimeConversion& conversion);
marrowdeck::TimeConversion::Clock::time_point conversionInstant(const QDateTime& time);

// The cards for the configured zone identifiers; identifiers that name no
// zone are skipped and no zone appears twice.
QList<ConvertedTime> convertedTimes(const QStringList& zoneIds, const QTimeZone& localZone,
                                    const marrowdeck::TimeConversion& conversion,
                                    const QLocale& locale = QLocale());

// What a card copies and the summary line shows of it: "3:00 PM EST",
// "8:00 PM Dublin" for the local card or a zone without a named abbreviation.
QString convertedTimeText(const ConvertedTime& card, const QDateTime& at);

}  // namespace stashwell
