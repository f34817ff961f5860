#pragma once
// One event in the calendar tab's list: a coloured bar, the title, the time
// range and the call's provider, and for today's meetings a countdown badge
// ("in 5 min") or "Now". Finished events fade unless selected. Painted; its
// whole rectangle takes clicks: one selects, two join (the list decides).
#include <QDateTime>
#include <QWidget>

#include "calendar/CalendarEvent.h"
#include "views/calendar/DisplayCalendar.h"

namespace stashwell {

class EventRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 46;

    EventRow(const CalendarEvent& event, bool isSelected, const DisplayCalendar& calendar,
             const QDateTime& now, QWidget* parent = nullptr);

    const CalendarEvent& event() const { return event_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // The list's 30-second tick: the badge and the fading follow it.
    void setNow(const QDateTime& now);

    // What the row shows now, for its accessible name and for tests.
    QString detailText() const;
    std::optional<QString> badgeText() const;
    bool isDimmed() const;

    QSize sizeHint() const override { return {330, rowHeight}; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void describe();

    CalendarEvent event_;
    bool selected_;
    DisplayCalendar calendar_;
    QDateTime now_;
};

}  // namespace stashwell
