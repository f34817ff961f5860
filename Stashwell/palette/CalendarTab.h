#pragma once
// The calendar tab's state and keys: the week's events that match the
// palette's search text, the selected event and whether the user's keys
// chose it, the week shown, and what its keys and views do with an event
// (join its meeting, copy its link). Each value has its own change signal,
// which fires only when the value changed. What leaves the palette goes out
// as a PaletteCommand (commandSent), which the palette model hands on. The
// palette model owns it; the calendar's views draw it. Main thread only.
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "calendar/CalendarEvent.h"
#include "palette/PaletteCommand.h"
#include "palette/PaletteKeyEvent.h"

namespace stashwell {

class CalendarService;
class Clock;
class Preferences;
class TimeSavedTracker;

class CalendarTab : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        CalendarService& calendar;
        Preferences& preferences;
        Clock& clock;
        TimeSavedTracker& timeSaved;
    };

    // Follows the calendar's events; a change selects anew once the
    // calendar has finished announcing it.
    explicit CalendarTab(Dependencies dependencies, QObject* parent = nullptr);

    // The search text as typed; the events are filtered by it.
    const QString& query() const { return query_; }
    void setQuery(const QString& query);
    // The calendar's events whose title, calendar, account or organizer
    // holds the trimmed, lower-cased search text; all of them without one.
    const QList<CalendarEvent>& events() const { return events_; }

    const std::optional<QString>& selectedEventID() const { return selectedEventID_; }
    // The selected event, when it is among the events.
    std::optional<CalendarEvent> selectedEvent() const;
    // Whether the palette's keys moved the selection last (the week grid
    // then scrolls to it); the palette's own choice and clicks set it false
    // and leave it as it is.
    bool eventSelectionByUser() const { return eventSelectionByUser_; }

    // A click in the grid or the list.
    void select(const std::optional<QString>& id);
    // The palette's keys moved the selection.
    void selectByKey(const std::optional<QString>& id);
    // The palette chose the selection itself (a reload).
    void selectAutomatically(const std::optional<QString>& id);
    // Keeps a listed event selected (unless `force`, the selected one while
    // it is listed): the event running now or next, all-day events aside,
    // else the first.
    void ensureSelection(bool force);
    void moveSelection(int step);

    // The tab shows after a reload of the search: the calendar refreshes
    // when its events are stale, the browser profiles are read ahead, and
    // the selection is kept (or, with `resetSelection`, chosen anew).
    void followReload(bool resetSelection);
    // The week of today (the palette shown anew).
    void showThisWeek();
    // A new time conversion shows the week of today beside it, refreshed
    // when stale.
    void showBesideConversion();

    // The name of the browser profile the account's Google links open in:
    // none when the preference is off or no profile matches.
    std::optional<QString> chromeProfileName(const QString& email) const;

    // Joins the event's meeting (and counts the time saved), else opens its
    // calendar page; the palette hides. An event with neither does nothing.
    void join(const CalendarEvent& event);
    // Copies the meeting's link, else the calendar page's; none: nothing.
    void copyLink(const CalendarEvent& event);
    // The calendar's settings (the palette model opens them).
    void openSettings() { emit settingsRequested(); }

    // The keys of the tab: the arrows select, Return joins (or signs in,
    // or opens the settings while no calendar is connected), Ctrl+arrows
    // and Ctrl+T move the week, Ctrl+R refreshes, Ctrl+C copies the link.
    // True when the tab took the key; the others go on to the list's keys.
    bool handleKey(const PaletteKeyEvent& event);
    // The week keys beside the time converter, while an account is connected.
    bool handleConverterKey(const PaletteKeyEvent& event);

signals:
    void queryChanged();
    void eventsChanged();
    void selectedEventIDChanged();
    void settingsRequested();
    void commandSent(const PaletteCommand& command);

private:
    void refilter();
    void setSelectedEventID(const std::optional<QString>& id);
    bool handleWeekKey(const PaletteKeyEvent& event);

    CalendarService& calendar_;
    Preferences& preferences_;
    Clock& clock_;
    TimeSavedTracker& timeSaved_;
    QString query_;
    QList<CalendarEvent> events_;
    std::optional<QString> selectedEventID_;
    bool eventSelectionByUser_ = false;
};

}  // namespace stashwell
