#pragma once
// One week of calendar events as seven day columns under a 24-hour axis: the
// header with the zone and the days, the all-day chips, the scrolling hours
// with the event blocks, and under them the selected event's bar. The
// calendar tab shows it with the tab's events; the time converter with the
// whole week and a focus time, which it marks and scrolls to. The grid
// keeps no state: the selection is the tab's, the week and zones the
// calendar service's; it redraws each minute of the clock.
#include <QDateTime>
#include <QLocale>
#include <QWidget>

#include <memory>
#include <optional>

#include "calendar/CalendarEvent.h"
#include "views/calendar/WeekGridState.h"

class QScrollArea;

namespace stashwell {

class AllDayRow;
class CalendarService;
class CalendarTab;
class Clock;
class SelectedEventBar;
class WeekGridCanvas;
class WeekGridHeader;

class CalendarGridView : public QWidget {
    Q_OBJECT

public:
    CalendarGridView(CalendarTab& tab, CalendarService& calendar, Clock& clock, double hourHeight = 40,
                     const QLocale& locale = QLocale(), QWidget* parent = nullptr);
    ~CalendarGridView() override;

    void setEvents(const QList<CalendarEvent>& events);
    // A time to mark with the yellow band and to scroll to; none in the tab.
    void setFocusTime(const std::optional<QDateTime>& focus);

    const WeekGridState& state() const { return state_; }
    WeekGridCanvas& canvas() const { return *canvas_; }
    AllDayRow& allDayRow() const { return *allDay_; }
    SelectedEventBar& selectedEventBar() const { return *bar_; }
    QScrollArea& scrollArea() const { return *scroll_; }
    // The hour row at the top of the scrolled hours.
    int topHour() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void tick();
    void scrollToHour(int hour);
    // After the current update, as the grid appears or its week or focus
    // changes.
    void scheduleAutomaticScroll();
    void followSelection();

    CalendarTab& tab_;
    CalendarService& calendar_;
    Clock& clock_;
    QLocale locale_;
    WeekGridState state_;
    WeekGridHeader* header_;
    AllDayRow* allDay_;
    QScrollArea* scroll_;
    WeekGridCanvas* canvas_;
    SelectedEventBar* bar_;
};

}  // namespace stashwell
