#pragma once
// The calendar the calendar views count days and write times in: the
// user's locale (first weekday, 12- or 24-hour clock) with the display zone
// the calendar settings chose, else the computer's. Tests give their own
// locale and zone.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include "calendar/TimeZoneText.h"

namespace stashwell {

struct DisplayCalendar {
    QTimeZone zone;
    QLocale locale;

    QDate dayOf(const QDateTime& time) const { return time.toTimeZone(zone).date(); }
    QDateTime startOfDay(const QDateTime& time) const { return dayOf(time).startOfDay(zone); }
    bool sameDay(const QDateTime& a, const QDateTime& b) const { return dayOf(a) == dayOf(b); }
    int hourOf(const QDateTime& time) const { return time.toTimeZone(zone).time().hour(); }
    // "3:00 PM" or "15:00".
    QString time(const QDateTime& time) const { return clockTime(time.toTimeZone(zone), locale); }
    // The locale's date pattern in the display zone.
    QString format(const QDateTime& time, const QString& pattern) const {
        return locale.toString(time.toTimeZone(zone), pattern);
    }
};

}  // namespace stashwell
