#pragma once
// What every part of the week grid draws from, computed afresh by the grid
// whenever an input changes: the events, the focus time, the clock's
// present minute, the week's days, the display calendar, the second zone
// and the selection.
#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <optional>

#include "calendar/CalendarEvent.h"
#include "views/calendar/DisplayCalendar.h"
#include "views/calendar/WeekGridLayout.h"

namespace stashwell {

struct WeekGridState {
    QList<CalendarEvent> events;
    std::optional<QDateTime> focus;
    double hourHeight = 40;
    QDateTime now;
    QList<QDateTime> days;
    DisplayCalendar calendar;
    std::optional<QTimeZone> secondZone;
    std::optional<QString> selectedID;
    int weekOffset = 0;

    double gutter() const { return WeekGridLayout::gutterWidth(secondZone.has_value()); }
    bool isToday(const QDateTime& day) const { return calendar.sameDay(day, now); }
    bool isSelected(const CalendarEvent& event) const { return selectedID == event.id; }
    // The all-day events a day's cell shows: those that span its start or
    // start on it, in their order.
    QList<CalendarEvent> allDayEvents(const QDateTime& day) const {
        QList<CalendarEvent> shown;
        for (const CalendarEvent& event : events)
            if (event.isAllDay &&
                ((event.start <= day && day < event.end) || calendar.sameDay(event.start, day)))
                shown.append(event);
        return shown;
    }
    bool hasAllDayEvents() const {
        return std::any_of(events.cbegin(), events.cend(), [](const CalendarEvent& e) { return e.isAllDay; });
    }
};

}  // namespace stashwell
