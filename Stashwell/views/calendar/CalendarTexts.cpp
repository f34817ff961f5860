#include "views/calendar/CalendarTexts.h"

#include <algorithm>
#include <cmath>

#include "calendar/CalendarService.h"

namespace stashwell {

QString eventTimeRangeText(const CalendarEvent& event, const DisplayCalendar& calendar) {
    if (event.isAllDay) return QStringLiteral("All day");
    return calendar.time(event.start) + QStringLiteral(" \u2013 ") + calendar.time(event.end);
}

std::optional<QString> eventCountdownText(const CalendarEvent& event, const QDateTime& now,
                                          const DisplayCalendar& calendar) {
    if (event.isAllDay || event.end <= now || !calendar.sameDay(event.start, now)) return std::nullopt;
    if (event.start <= now) return QStringLiteral("Now");
    // Any part of a minute counts as a whole one.
    const qint64 minutes = (now.msecsTo(event.start) + 59999) / 60000;
    if (minutes <= 59) return QStringLiteral("in %1 min").arg(minutes);
    if (minutes % 60 != 0 && minutes < 180)
        return QStringLiteral("in %1 h %2 min").arg(minutes / 60).arg(minutes % 60);
    return QStringLiteral("in %1 h").arg(minutes / 60);
}

QString relativeDayLabel(const QDateTime& date, const QDateTime& now, const DisplayCalendar& calendar) {
    const qint64 days = calendar.dayOf(now).daysTo(calendar.dayOf(date));
    if (days == 0) return QStringLiteral("Today");
    if (days == 1) return QStringLiteral("Tomorrow");
    if (days == -1) return QStringLiteral("Yesterday");
    const QString dayMonth = dayMonthFormat(calendar.locale);
    const QString pattern =
        dayMonth.startsWith(u'M') ? QStringLiteral("dddd, ") + dayMonth : QStringLiteral("dddd ") + dayMonth;
    return calendar.format(date, pattern);
}

QString noMeetingsText(const CalendarService& calendar) {
    const QString title = calendar.weekTitle();
    return QStringLiteral("No meetings ") + (std::abs(calendar.weekOffset()) <= 1 ? title.toLower() : title);
}

QString emptyListMessage(const QString& query, const CalendarService& calendar) {
    if (!query.isEmpty())
        return QStringLiteral("No meetings match \u201c") + query + QStringLiteral("\u201d");
    return noMeetingsText(calendar);
}

QList<DaySection> eventsByDay(const QList<CalendarEvent>& events, const DisplayCalendar& calendar) {
    QList<DaySection> sections;
    for (const CalendarEvent& event : events) {
        const QDateTime day = calendar.startOfDay(event.start);
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [&](const DaySection& candidate) { return candidate.day == day; });
        if (section == sections.end())
            sections.append({day, {event}});
        else
            section->events.append(event);
    }
    std::stable_sort(sections.begin(), sections.end(),
                     [](const DaySection& a, const DaySection& b) { return a.day < b.day; });
    return sections;
}

QString joinHelpText(const MeetingLink& link, const QString& account,
                     const std::optional<QString>& profileName) {
    switch (link.provider) {
        case MeetingLink::Provider::meet:
            if (profileName)
                return QStringLiteral("Opens in Chrome, profile \u201c") + *profileName +
                       QStringLiteral("\u201d, as ") + account;
            return QStringLiteral("Opens in your browser as ") + account;
        case MeetingLink::Provider::zoom:
            return QStringLiteral("Opens in the Zoom app");
        case MeetingLink::Provider::teams:
            return QStringLiteral("Opens in Microsoft Teams");
        case MeetingLink::Provider::webex:
        case MeetingLink::Provider::other:
            return QStringLiteral("Opens in your browser");
    }
    return {};
}

QString joinTooltip(const MeetingLink& link, const std::optional<QString>& profileName) {
    if (link.provider != MeetingLink::Provider::meet)
        return QStringLiteral("Opens in ") + providerName(link.provider);
    if (profileName)
        return QStringLiteral("Opens in Chrome, profile \u201c") + *profileName + QStringLiteral("\u201d");
    return QStringLiteral("Opens in your browser");
}

}  // namespace stashwell
