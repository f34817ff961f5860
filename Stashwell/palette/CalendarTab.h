#pragma once
// The calendar tab's own state: the week's events that match the palette's
// search text, the selected event and whether the user's keys chose it, and
// the actions of its views (join a meeting, open the calendar settings),
// which the palette model carries out. Each value has its own change
// signal, which fires only when the value changed. Main thread only.
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "calendar/CalendarEvent.h"

namespace stashwell {

class CalendarService;
class Preferences;

class CalendarTab : public QObject {
    Q_OBJECT

public:
    CalendarTab(CalendarService& calendar, Preferences& preferences, QObject* parent = nullptr);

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

    // The name of the browser profile the account's Google links open in:
    // none when the preference is off or no profile matches.
    std::optional<QString> chromeProfileName(const QString& email) const;

    // The views' actions, carried out by the palette model.
    void join(const CalendarEvent& event) { emit joinRequested(event); }
    void openSettings() { emit settingsRequested(); }

signals:
    void queryChanged();
    void eventsChanged();
    void selectedEventIDChanged();
    void joinRequested(const CalendarEvent& event);
    void settingsRequested();

private:
    void refilter();
    void setSelectedEventID(const std::optional<QString>& id);

    CalendarService& calendar_;
    Preferences& preferences_;
    QString query_;
    QList<CalendarEvent> events_;
    std::optional<QString> selectedEventID_;
    bool eventSelectionByUser_ = false;
};

}  // namespace stashwell
