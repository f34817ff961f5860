// The week and zone rules every calendar shares.
#include "calendar/CalendarService.h"

#include <QLocale>

#include "calendar/TimeZoneText.h"
#include "platform/Clock.h"

namespace stashwell {

CalendarService::CalendarService(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

CalendarService::~CalendarService() = default;

QTimeZone CalendarService::timeZone() const {
    if (!timeZoneID().isEmpty()) {
        const QTimeZone zone(timeZoneID().toUtf8());
        if (zone.isValid()) return zone;
    }
    return QTimeZone::systemTimeZone();
}

std::optional<QTimeZone> CalendarService::secondaryTimeZone() const {
    if (secondaryTimeZoneID().isEmpty()) return std::nullopt;
    const QTimeZone zone(secondaryTimeZoneID().toUtf8());
    if (!zone.isValid() || zone.id() == timeZone().id()) return std::nullopt;
    return zone;
}

CalendarService::Week CalendarService::visibleWeek() const {
    const QTimeZone zone = timeZone();
    const QDateTime shifted = clock_.now().toTimeZone(zone).addDays(qint64(weekOffset()) * 7);
    const int firstDay = int(QLocale().firstDayOfWeek());
    const QDate day = shifted.date();
    const QDate first = day.addDays(-((day.dayOfWeek() - firstDay + 7) % 7));
    const QDateTime start = first.startOfDay(zone);
    const QDateTime end = first.addDays(7).startOfDay(zone);
    if (!start.isValid() || !end.isValid()) return {shifted, shifted.addSecs(604800)};
    return {start, end};
}

QString CalendarService::weekTitle() const {
    switch (weekOffset()) {
        case -1:
            return QStringLiteral("Last week");
        case 0:
            return QStringLiteral("This week");
        case 1:
            return QStringLiteral("Next week");
        default:
            break;
    }
    const Week week = visibleWeek();
    const QLocale locale;
    const QString format = dayMonthFormat(locale);
    return locale.toString(week.start.toTimeZone(timeZone()), format) + QStringLiteral(" \u2013 ") +
           locale.toString(week.end.addSecs(-1).toTimeZone(timeZone()), format);
}

}  // namespace stashwell
