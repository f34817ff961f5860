#include "calendar/ConvertedTime.h"

#include <algorithm>
#include <chrono>

#include "calendar/TimeZoneText.h"

namespace stashwell {

namespace {

bool listsZone(const QList<QTimeZone>& zones, const QByteArray& id) {
    return std::any_of(zones.cbegin(), zones.cend(), [&](const QTimeZone& zone) { return zone.id() == id; });
}

QList<QTimeZone> cardZones(const QStringList& zoneIds, const QTimeZone& localZone,
                           const QByteArray& sourceId) {
    QList<QTimeZone> zones{localZone};
    for (const QString& id : zoneIds) {
        const std::optional<QTimeZone> zone = zoneNamed(id);
        if (!zone || listsZone(zones, zone->id())) continue;
        zones.append(*zone);
    }
    const std::optional<QTimeZone> source = zoneNamed(sourceId);
    if (source && !listsZone(zones, sourceId)) zones.insert(1, *source);
    return zones;
}

std::optional<QString> dayNote(const QDate& day, const QDate& sourceDay) {
    if (day == sourceDay || !day.isValid() || !sourceDay.isValid()) return std::nullopt;
    return day > sourceDay ? QStringLiteral("next day") : QStringLiteral("day before");
}

}  // namespace

QDateTime conversionMoment(const marrowdeck::TimeConversion& conversion) {
    const qint64 milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(conversion.date.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

marrowdeck::TimeConversion::Clock::time_point conversionInstant(const QDateTime& time) {
    return marrowdeck::TimeConversion::Clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

QList<ConvertedTime> convertedTimes(const QStringList& zoneIds, const QTimeZone& localZone,
                                    const marrowdeck::TimeConversion& conversion, const QLocale& locale) {
    const QByteArray sourceId = QByteArray::fromStdString(conversion.sourceZone);
    const QDateTime moment = conversionMoment(conversion);
    const QDate sourceDay = moment.toTimeZone(zoneNamed(sourceId).value_or(localZone)).date();

    QList<ConvertedTime> cards;
    for (const QTimeZone& zone : cardZones(zoneIds, localZone, sourceId)) {
        const QDateTime there = moment.toTimeZone(zone);
        ConvertedTime card;
        card.zone = zone;
        card.time = clockTime(there, locale);
        card.isLocal = zone.id() == localZone.id();
        card.name = timeZoneCity(QString::fromUtf8(zone.id()));
        card.detail = card.isLocal ? QStringLiteral("Your time") : zoneDetailText(zone, moment);
        card.isSource = !conversion.isLocal && zone.id() == sourceId;
        card.dayNote = dayNote(there.date(), sourceDay);
        cards.append(card);
    }
    return cards;
}

QString convertedTimeText(const ConvertedTime& card, const QDateTime& at) {
    QString label;
    if (card.isLocal)
        label = card.name;
    else if (std::optional<QString> curated = curatedZoneAbbreviation(card.zone, at))
        label = *curated;
    else if (std::optional<QString> system = systemZoneAbbreviation(card.zone, at))
        label = *system;
    else
        label = timeZoneCity(QString::fromUtf8(card.zone.id()));
    return card.time + u' ' + label;
}

}  // namespace stashwell
