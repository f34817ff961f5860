#pragma once
// The line under the week grid that sums up the selected event: its colour,
// title, times (and the start in the second zone), calendar and account,
// with a button to join its call (green while it runs) or to open it in
// Google Calendar.
#include <QDateTime>
#include <QTimeZone>
#include <QWidget>

#include <optional>

#include "calendar/CalendarEvent.h"
#include "views/calendar/DisplayCalendar.h"

class QLabel;
class QPushButton;

namespace stashwell {

class CalendarTab;
class ElidedLabel;

class SelectedEventBar : public QWidget {
    Q_OBJECT

public:
    SelectedEventBar(CalendarTab& tab, QWidget* parent = nullptr);

    void setEvent(const CalendarEvent& event, const QDateTime& now, const DisplayCalendar& calendar,
                  const std::optional<QTimeZone>& secondZone);

    QString title() const;
    QString subtitle() const;
    // The join or open button, none when the event has neither.
    QPushButton* actionButton() const;

    static QString subtitleText(const CalendarEvent& event, const DisplayCalendar& calendar,
                                const std::optional<QTimeZone>& secondZone);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalendarTab& tab_;
    std::optional<CalendarEvent> event_;
    QLabel* title_;
    ElidedLabel* subtitle_;
    QPushButton* join_;
    QPushButton* open_;
};

}  // namespace stashwell
