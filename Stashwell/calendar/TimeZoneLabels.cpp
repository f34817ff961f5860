/*
 * Builds zone labels from three parts: a city taken from the identifier, an abbreviation and a UTC
 * offset. The long label always carries the offset for a valid zone and adds the abbreviation if
 * there is one. The short label tries the curated table, then the zone's own abbreviation, then
 * the city.
 */
#include "calendar/TimeZoneLabels.h"

#include <chrono>
#include <cstdlib>

#include "MarrowdeckCore/TextTools/TimeConversion.h"

namespace stashwell {

QString timeZoneCity(const QString& identifier) {
    const QStringList pieces = identifier.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Reached for an empty identifier or one made only of slashes.
    if (pieces.isEmpty()) return identifier;
    return QString(pieces.last()).replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString utcOffsetText(int offsetSeconds) {
    // The sign is written separately because whole-hour division would lose it: -1800 gives 0
    // hours and 30 minutes, shown as "UTC−0:30".
    const int absolute = std::abs(offsetSeconds);
    QString text = QStringLiteral("UTC") + (offsetSeconds < 0 ? QChar(0x2212) : QLatin1Char('+')) +
                   QString::number(absolute / 3600);
    const int remainder = absolute % 3600;
    // Minutes are padded to two digits and leftover seconds dropped: 20700 leaves 2700 after 5
    // hours, giving "UTC+5:45".
    if (remainder >= 60) text += QStringLiteral(":%1").arg(remainder / 60, 2, 10, QLatin1Char('0'));
    return text;
}

QString namedAbbreviation(const QTimeZone& zone, const QDateTime& at) {
    const QString abbreviation = zone.abbreviation(at);
    // "GMT+1" and Qt's own "UTC" repeat the offset the label shows anyway.
    if (abbreviation.isEmpty() || abbreviation.startsWith(QLatin1String("GMT")) ||
        abbreviation.startsWith(QLatin1String("UTC")))
        return {};
    // Linux tz data writes zones without a common name as offsets ("-03",
    // "+0530"); they say no more than the offset does.
    const QChar first = abbreviation.front();
    if (first == QLatin1Char('+') || first == QLatin1Char('-') || first.isDigit()) return {};
    return abbreviation;
}

QString timeZoneLabel(const QString& identifier, const QDateTime& at) {
    const QTimeZone zone(identifier.toUtf8());
    if (identifier.isEmpty() || !zone.isValid()) return identifier;
    const QString abbreviation = namedAbbreviation(zone, at);
    QString label = timeZoneCity(identifier) + QStringLiteral(" (");
    // A zone with only a numeric abbreviation shows just its offset, as in "Sao Paulo (UTC−3)".
    if (!abbreviation.isEmpty()) label += abbreviation + QStringLiteral(", ");
    return label + utcOffsetText(zone.offsetFromUtc(at)) + QLatin1Char(')');
}

QString shortTimeZoneLabel(const QTimeZone& zone, const QDateTime& at, const QByteArray& systemZoneId) {
    const QByteArray id = zone.id();
    if (id != systemZoneId) {
        // The table is asked for a given instant, so the answer can follow daylight saving time.
        const marrowdeck::TimeConversion::Clock::time_point instant{
            std::chrono::milliseconds(at.toMSecsSinceEpoch())};
        if (const std::optional<std::string> curated =
                marrowdeck::TimeConversion::zoneAbbreviation(id.toStdString(), instant))
            return QString::fromStdString(*curated);
    }
    const QString abbreviation = namedAbbreviation(zone, at);
    if (!abbreviation.isEmpty()) return abbreviation;
    return timeZoneCity(QString::fromUtf8(id));
}

}  // namespace stashwell
