#pragma once
// One occurrence of a calendar event (recurring events arrive expanded), with
// the meeting link found in it.
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

#include "calendar/DisplayColor.h"
#include "calendar/MeetingLink.h"

namespace stashwell {

struct CalendarEvent {
    // The account's e-mail, "/", the calendar's id, "/", the event's id: one
    // event shown in two calendars is two events.
    QString id;
    QString title;
    QDateTime start;
    QDateTime end;
    // All-day events start and end at midnight in the display zone.
    bool isAllDay = false;
    QString calendarName;
    // The e-mail address of the account the event belongs to.
    QString account;
    // The organizer's address, none when the user organizes it.
    std::optional<QString> organizer;
    std::optional<MeetingLink> meeting;
    // The event's page in the calendar's web view; only an allowed link.
    std::optional<QUrl> pageURL;
    DisplayColor color;
    std::optional<QString> location;
    // Plain text of the description, at most 600 characters.
    std::optional<QString> notes;
    qint64 attendeeCount = 0;

    bool operator==(const CalendarEvent&) const = default;
};

size_t qHash(const CalendarEvent& event, size_t seed = 0);

}  // namespace stashwell
