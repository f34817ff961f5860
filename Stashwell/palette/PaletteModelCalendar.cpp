// The calendar scope: the week's events filtered by the query, the selected
// event, joining its meeting and copying its link.
#include "calendar/CalendarService.h"
#include "foundation/HistoryDate.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

void PaletteModel::ensureEventSelection(bool force) {
    const QList<CalendarEvent> events = calendarTab_.events();
    const std::optional<QString>& selected = calendarTab_.selectedEventID();
    if (!force && selected &&
        std::any_of(events.cbegin(), events.cend(), [&](const auto& e) { return e.id == *selected; }))
        return;
    // The event running now or next, all-day events aside; else the first.
    const QDateTime present = now();
    std::optional<QString> chosen;
    for (const CalendarEvent& event : events) {
        if (!event.isAllDay && event.end > present) {
            chosen = event.id;
            break;
        }
    }
    if (!chosen && !events.isEmpty()) chosen = events.first().id;
    calendarTab_.selectAutomatically(chosen);
}

void PaletteModel::moveEventSelection(int step) {
    const QList<CalendarEvent> events = calendarTab_.events();
    if (events.isEmpty()) return;
    int position = -1;
    for (qsizetype i = 0; i < events.size(); ++i)
        if (calendarTab_.selectedEventID() && events[i].id == *calendarTab_.selectedEventID())
            position = int(i);
    const int to = std::clamp(position + step, 0, int(events.size()) - 1);
    calendarTab_.selectByKey(events[to].id);
}

void PaletteModel::joinMeeting(const CalendarEvent& event) {
    const bool useProfiles = preferences_.get(pref::calendarChromeProfiles);
    if (event.meeting) {
        send(command::JoinMeeting{*event.meeting, event.account, useProfiles});
        timeSaved_.record(TimeSavedTracker::Event::meetingJoin, historyDate(now()));
    } else if (event.pageURL) {
        send(command::OpenCalendarPage{*event.pageURL, event.account, useProfiles});
    } else {
        return;
    }
    send(command::Hide{});
}

void PaletteModel::copyEventLink(const CalendarEvent& event) {
    const std::optional<QUrl> link = event.meeting ? std::optional<QUrl>(event.meeting->url) : event.pageURL;
    if (!link) return;
    send(command::CopyText{link->toString(QUrl::FullyEncoded), false, false});
}

}  // namespace stashwell
