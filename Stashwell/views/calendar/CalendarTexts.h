#pragma once
// The texts the calendar views show of events and weeks: an event's time
// range and countdown badge, the day headings of the list, the empty list's
// message, the call providers' names and where a join opens. Pure
// functions of their arguments.
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "calendar/CalendarEvent.h"
#include "calendar/MeetingLink.h"
#include "views/calendar/DisplayCalendar.h"

namespace stashwell {

class CalendarService;

// "All day", else "9:00 AM – 9:30 AM" in the display zone; never a date.
QString eventTimeRangeText(const CalendarEvent& event, const DisplayCalendar& calendar);
// "Now" while it runs, "in 5 min", "in 1 h 20 min", "in 3 h" before a start
// of the same day; none for all-day, finished or other days' events.
std::optional<QString> eventCountdownText(const CalendarEvent& event, const QDateTime& now,
                                          const DisplayCalendar& calendar);

// "Today", "Tomorrow", "Yesterday", else "Tuesday, Mar 3" as the locale
// orders it.
QString relativeDayLabel(const QDateTime& date, const QDateTime& now, const DisplayCalendar& calendar);
// "No meetings this week", "No meetings next week", "No meetings Mar 9 –
// Mar 15".
QString noMeetingsText(const CalendarService& calendar);
// The empty list's message: the query's, else the week's.
QString emptyListMessage(const QString& query, const CalendarService& calendar);

// The list's days: each day on which events start, in order, with those
// events in their order. An event over midnight is listed on its first day.
struct DaySection {
    QDateTime day;
    QList<CalendarEvent> events;
};
QList<DaySection> eventsByDay(const QList<CalendarEvent>& events, const DisplayCalendar& calendar);

// The line under a join button: where the call opens, as whom.
QString joinHelpText(const MeetingLink& link, const QString& account,
                     const std::optional<QString>& profileName);
// The selected-event bar's join tooltip.
QString joinTooltip(const MeetingLink& link, const std::optional<QString>& profileName);

// Whether the event runs at `now` (all-day events over their days).
inline bool isRunning(const CalendarEvent& event, const QDateTime& now) {
    return event.start <= now && now < event.end;
}

}  // namespace stashwell
