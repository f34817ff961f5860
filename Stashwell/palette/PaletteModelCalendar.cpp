// The calendar scope: the week's events filtered by the query, the selected
// event, joining its meeting and copying its link.
#include "calendar/CalendarService.h"
#include "foundation/HistoryDate.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteText.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

namespace {

bool matches(const CalendarEvent& event, const QString& needle) {
    // Every field is compared in lower case, the account's address too.
    return event.title.toLower().contains(needle) || event.calendarName.toLower().contains(needle) ||
           event.account.toLower().contains(needle) ||
           (event.organizer && event.organizer->toLower().contains(needle));
}

}  // namespace

QList<CalendarEvent> PaletteModel::calendarEvents() const {
    const QString needle = paletteText::trimmedSpacesAndTabs(query()).toLower();
    if (needle.isEmpty()) return calendar_.events();
    QList<CalendarEvent> listed;
    for (const CalendarEvent& event : calendar_.events())
        if (matches(event, needle)) listed.append(event);
    return listed;
}

std::optional<CalendarEvent> PaletteModel::selectedEvent() const {
    if (!selectedEventID_) return std::nullopt;
    for (const CalendarEvent& event : calendarEvents())
        if (event.id == *selectedEventID_) return event;
    return std::nullopt;
}

void PaletteModel::ensureEventSelection(bool force) {
    const QList<CalendarEvent> events = calendarEvents();
    if (!force && selectedEventID_ &&
        std::any_of(events.cbegin(), events.cend(), [&](const auto& e) { return e.id == *selectedEventID_; }))
        return;
    eventSelectionByUser_ = false;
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
    publish(selectedEventID_, chosen, &PaletteModel::selectedEventIDChanged);
}

void PaletteModel::moveEventSelection(int step) {
    const QList<CalendarEvent> events = calendarEvents();
    if (events.isEmpty()) return;
    int position = -1;
    for (qsizetype i = 0; i < events.size(); ++i)
        if (selectedEventID_ && events[i].id == *selectedEventID_) position = int(i);
    eventSelectionByUser_ = true;
    const int to = std::clamp(position + step, 0, int(events.size()) - 1);
    publish(selectedEventID_, std::optional<QString>(events[to].id), &PaletteModel::selectedEventIDChanged);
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

std::optional<QString> PaletteModel::chromeProfileName(const QString& email) const {
    if (!preferences_.get(pref::calendarChromeProfiles)) return std::nullopt;
    return calendar_.browserProfileName(email);
}

}  // namespace stashwell
