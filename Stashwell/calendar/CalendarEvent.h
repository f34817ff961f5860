#pragma once
// One event of the connected calendars, with the meeting link found in it.
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace stashwell {

struct MeetingLink {
    enum class Provider { meet, zoom, teams, webex, other };

    QUrl url;
    Provider provider = Provider::other;

    bool operator==(const MeetingLink&) const = default;
};

struct CalendarEvent {
    QString id;
    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    QString calendarName;
    // The e-mail address of the account the event belongs to.
    QString account;
    std::optional<QString> organizer;
    std::optional<MeetingLink> meeting;
    // The event's page in the calendar's web view.
    std::optional<QUrl> pageURL;

    bool operator==(const CalendarEvent&) const = default;
};

}  // namespace stashwell
