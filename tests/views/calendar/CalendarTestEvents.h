#pragma once
// What the calendar view tests share: failures that show texts as text, the
// place they run in (Dublin, with a US English locale) and the events they
// build.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <ostream>

#include "calendar/CalendarEvent.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace calendartest {

using stashwell::CalendarEvent;

inline const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
inline const QTimeZone dublin("Europe/Dublin");

// A time of March 2026 in Dublin; Monday 2 March, 09:00 is where the
// palette fixture's clock starts.
inline QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), dublin);
}

// An event titled by its id, on the "Work" calendar of ann@example.org.
inline CalendarEvent event(const QString& id, const QDateTime& start, const QDateTime& end,
                           bool allDay = false) {
    CalendarEvent event;
    event.id = id;
    event.title = id;
    event.start = start;
    event.end = end;
    event.isAllDay = allDay;
    event.calendarName = QStringLiteral("Work");
    event.account = QStringLiteral("ann@example.org");
    return event;
}

// The same, `minutes` long.
inline CalendarEvent meeting(const QString& id, const QDateTime& start, qint64 minutes, bool allDay = false) {
    return event(id, start, start.addSecs(minutes * 60), allDay);
}

}  // namespace calendartest
