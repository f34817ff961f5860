#include "palette/CalendarTab.h"

#include <algorithm>

#include "calendar/CalendarService.h"
#include "foundation/HistoryDate.h"
#include "foundation/Preferences.h"
#include "palette/PaletteShortcuts.h"
#include "palette/PaletteText.h"
#include "platform/Clock.h"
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

CalendarTab::CalendarTab(Dependencies d, QObject* parent)
    : QObject(parent),
      calendar_(d.calendar),
      preferences_(d.preferences),
      clock_(d.clock),
      timeSaved_(d.timeSaved) {
    connect(&calendar_, &CalendarService::eventsChanged, this, [this] {
        refilter();
        clock_.post(this, [this] { ensureSelection(false); });
    });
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

void CalendarTab::ensureSelection(bool force) {
    if (!force && selectedEventID_ && std::any_of(events_.cbegin(), events_.cend(), [&](const auto& e) {
            return e.id == *selectedEventID_;
        }))
        return;
    const QDateTime present = clock_.now();
    std::optional<QString> chosen;
    for (const CalendarEvent& event : events_) {
        if (!event.isAllDay && event.end > present) {
            chosen = event.id;
            break;
        }
    }
    if (!chosen && !events_.isEmpty()) chosen = events_.first().id;
    selectAutomatically(chosen);
}

void CalendarTab::moveSelection(int step) {
    if (events_.isEmpty()) return;
    int position = -1;
    for (qsizetype i = 0; i < events_.size(); ++i)
        if (selectedEventID_ && events_[i].id == *selectedEventID_) position = int(i);
    const int to = std::clamp(position + step, 0, int(events_.size()) - 1);
    selectByKey(events_[to].id);
}

void CalendarTab::followReload(bool resetSelection) {
    calendar_.refreshIfStale();
    calendar_.prefetchBrowserProfiles();
    ensureSelection(resetSelection);
}

void CalendarTab::showThisWeek() { calendar_.setWeekOffset(0); }

void CalendarTab::showBesideConversion() {
    showThisWeek();
    calendar_.refreshIfStale();
}

void CalendarTab::join(const CalendarEvent& event) {
    const bool useProfiles = preferences_.get(pref::calendarChromeProfiles);
    if (event.meeting) {
        emit commandSent(command::JoinMeeting{*event.meeting, event.account, useProfiles});
        timeSaved_.record(TimeSavedTracker::Event::meetingJoin, historyDate(clock_.now()));
    } else if (event.pageURL) {
        emit commandSent(command::OpenCalendarPage{*event.pageURL, event.account, useProfiles});
    } else {
        return;
    }
    emit commandSent(command::Hide{});
}

void CalendarTab::copyLink(const CalendarEvent& event) {
    const std::optional<QUrl> link = event.meeting ? std::optional<QUrl>(event.meeting->url) : event.pageURL;
    if (!link) return;
    emit commandSent(command::CopyText{link->toString(QUrl::FullyEncoded), false, false});
}

bool CalendarTab::handleWeekKey(const PaletteKeyEvent& event) {
    const bool back = isShortcut(event, PaletteShortcut::previousWeek);
    if (back || isShortcut(event, PaletteShortcut::nextWeek)) {
        calendar_.setWeekOffset(calendar_.weekOffset() + (back ? -1 : 1));
        return true;
    }
    if (isShortcut(event, PaletteShortcut::thisWeek)) {
        calendar_.setWeekOffset(0);
        return true;
    }
    return false;
}

bool CalendarTab::handleConverterKey(const PaletteKeyEvent& event) {
    return !calendar_.accounts().isEmpty() && handleWeekKey(event);
}

bool CalendarTab::handleKey(const PaletteKeyEvent& event) {
    const bool hasAccounts = !calendar_.accounts().isEmpty();
    const bool connected = hasAccounts || calendar_.isSignInConfigured();
    const PaletteKey key = event.key;
    if (!connected) {
        if (key != PaletteKey::returnKey) return false;
        openSettings();
        return true;
    }
    if (handleWeekKey(event)) return true;
    if (key == PaletteKey::up || key == PaletteKey::down) {
        if (event.command) {
            std::optional<QString> id;
            if (!events_.isEmpty()) id = key == PaletteKey::up ? events_.first().id : events_.last().id;
            selectByKey(id);
        } else {
            moveSelection(key == PaletteKey::up ? -1 : 1);
        }
        return true;
    }
    if (key == PaletteKey::returnKey) {
        if (!hasAccounts)
            calendar_.signIn();
        else if (const auto selected = selectedEvent())
            join(*selected);
        return true;
    }
    if (isShortcut(event, PaletteShortcut::refreshCalendar)) {
        clock_.post(this, [this] { calendar_.refresh(); });
        return true;
    }
    if (isShortcut(event, PaletteShortcut::copy)) {
        if (const auto selected = selectedEvent()) {
            copyLink(*selected);
            return true;
        }
    }
    return false;
}

std::optional<QString> CalendarTab::chromeProfileName(const QString& email) const {
    if (!preferences_.get(pref::calendarChromeProfiles)) return std::nullopt;
    return calendar_.browserProfileName(email);
}

}  // namespace stashwell
