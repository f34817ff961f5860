#include "palette/CalendarTab.h"

#include "calendar/CalendarService.h"
#include "foundation/Preferences.h"
#include "palette/PaletteText.h"

namespace stashwell {

namespace {

bool matches(const CalendarEvent& event, const QString& needle) {
    // Every field is compared in lower case, the account's address too.
    return event.title.toLower().contains(needle) || event.calendarName.toLower().contains(needle) ||
           event.account.toLower().contains(needle) ||
           (event.organizer && event.organizer->toLower().contains(needle));
}

}  // namespace

CalendarTab::CalendarTab(CalendarService& calendar, Preferences& preferences, QObject* parent)
    : QObject(parent), calendar_(calendar), preferences_(preferences) {
    connect(&calendar_, &CalendarService::eventsChanged, this, &CalendarTab::refilter);
    refilter();
}

void CalendarTab::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    emit queryChanged();
    refilter();
}

void CalendarTab::refilter() {
    const QString needle = paletteText::trimmedSpacesAndTabs(query_).toLower();
    QList<CalendarEvent> listed;
    for (const CalendarEvent& event : calendar_.events())
        if (needle.isEmpty() || matches(event, needle)) listed.append(event);
    if (listed == events_) return;
    events_ = std::move(listed);
    emit eventsChanged();
}

std::optional<CalendarEvent> CalendarTab::selectedEvent() const {
    if (!selectedEventID_) return std::nullopt;
    for (const CalendarEvent& event : events_)
        if (event.id == *selectedEventID_) return event;
    return std::nullopt;
}

void CalendarTab::select(const std::optional<QString>& id) { setSelectedEventID(id); }

void CalendarTab::selectByKey(const std::optional<QString>& id) {
    eventSelectionByUser_ = true;
    setSelectedEventID(id);
}

void CalendarTab::selectAutomatically(const std::optional<QString>& id) {
    eventSelectionByUser_ = false;
    setSelectedEventID(id);
}

void CalendarTab::setSelectedEventID(const std::optional<QString>& id) {
    if (id == selectedEventID_) return;
    selectedEventID_ = id;
    emit selectedEventIDChanged();
}

std::optional<QString> CalendarTab::chromeProfileName(const QString& email) const {
    if (!preferences_.get(pref::calendarChromeProfiles)) return std::nullopt;
    return calendar_.browserProfileName(email);
}

}  // namespace stashwell
