/*
 * Finds zones by identifier and formats zone labels, times and dates for a locale.
 * zoneDetailText() works down from the curated abbreviation to the system's and last to the
 * offset, so it has an answer for zones without a name. The clock functions share the 12- or
 * 24-hour decision made in clockTimeFormat().
 */
#include "calendar/TimeZoneText.h"

#include <QRegularExpression>

#include "MarrowdeckCore/TextTools/TimeConversion.h"
#include "calendar/ConvertedTime.h"

namespace stashwell {

std::optional<QTimeZone> zoneNamed(const QByteArray& zoneId) {
    if (zoneId.isEmpty()) return std::nullopt;
    QTimeZone zone(zoneId);
    if (!zone.isValid()) return std::nullopt;
    return zone;
}

std::optional<QTimeZone> zoneNamed(const QString& zoneId) { return zoneNamed(zoneId.toUtf8()); }

std::optional<QString> curatedZoneAbbreviation(const QTimeZone& zone, const QDateTime& at) {
    const std::optional<std::string> abbreviation =
        marrowdeck::TimeConversion::zoneAbbreviation(zone.id().toStdString(), conversionInstant(at));
    if (!abbreviation) return std::nullopt;
    return QString::fromStdString(*abbreviation);
}

std::optional<QString> systemZoneAbbreviation(const QTimeZone& zone, const QDateTime& at) {
    const QString abbreviation = zone.abbreviation(at);
    // Unlike namedAbbreviation(), this lets "UTC" through, so that zone can be labelled "UTC"
    // instead of "UTC+0".
    if (abbreviation.isEmpty() || abbreviation.startsWith(QStringLiteral("GMT"))) return std::nullopt;
    const QChar first = abbreviation.front();
    if (first == u'+' || first == u'-' || first == u'\u2212' || first.isDigit()) return std::nullopt;
    return abbreviation;
}

QString zoneDetailText(const QTimeZone& zone, const QDateTime& at) {
    if (std::optional<QString> curated = curatedZoneAbbreviation(zone, at)) return *curated;
    if (std::optional<QString> system = systemZoneAbbreviation(zone, at)) return *system;
    return utcOffsetText(zone.offsetFromUtc(at));
}

QString clockTimeFormat(const QLocale& locale) {
    // Quoted literals may hold letters; only the pattern's own fields count.
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    // The day-period marker is what reveals a 12-hour clock. Left in place, a quoted word such as
    // 'ura' in "H 'ura' mm" would pass for one because of its "a".
    QString pattern = locale.timeFormat(QLocale::ShortFormat);
    pattern.remove(quoted);
    const bool twelveHour = pattern.contains(u'a', Qt::CaseInsensitive);
    return twelveHour ? QStringLiteral("h:mm AP") : QStringLiteral("HH:mm");
}

QString clockTime(const QDateTime& time, const QLocale& locale) {
    return locale.toString(time, clockTimeFormat(locale));
}

QString clockHour(const QDateTime& time, const QLocale& locale) {
    // The comparison is case-sensitive: "h:mm AP" matches, "HH:mm" does not.
    const bool twelveHour = clockTimeFormat(locale).startsWith(u'h');
    return locale.toString(time, twelveHour ? QStringLiteral("h AP") : QStringLiteral("HH"));
}

QString dayMonthFormat(const QLocale& locale) {
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // "M/d/yy" finds M at 0 and d at 2, so the month leads; "dd/MM/yyyy" finds them at 3 and 0, so
    // the day does.
    const bool monthFirst = pattern.indexOf(u'M') < pattern.indexOf(u'd');
    return monthFirst ? QStringLiteral("MMM d") : QStringLiteral("d MMM");
}

}  // namespace stashwell
