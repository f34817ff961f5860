#pragma once
// The week grid's top rows: the zone heading over the hour gutter and the
// seven day headings (today's in red), then, when the week has any, the
// all-day row with up to two chips a day and "+N more". A chip's click
// selects its event.
#include <QWidget>

#include <optional>

#include "calendar/CalendarEvent.h"

namespace stashwell {

struct WeekGridState;

class WeekGridHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 44;

    WeekGridHeader(const WeekGridState& state, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {560, rowHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const WeekGridState& state_;
};

class AllDayRow : public QWidget {
    Q_OBJECT

public:
    static constexpr double chipHeight = 16;
    static constexpr double chipSpacing = 2;

    AllDayRow(const WeekGridState& state, QWidget* parent = nullptr);
    // Shown only while the week has all-day events; sized for its fullest day.
    void refresh();
    // The event whose chip lies under the point.
    std::optional<CalendarEvent> chipAt(const QPointF& point) const;
    QSize sizeHint() const override;

signals:
    void chipClicked(const QString& eventID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Chip {
        QRectF frame;
        CalendarEvent event;
    };
    QList<Chip> chips() const;
    double columnWidth() const;

    const WeekGridState& state_;
};

}  // namespace stashwell
