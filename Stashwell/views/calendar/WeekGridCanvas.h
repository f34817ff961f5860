#pragma once
// The scrolling part of the week grid: the hour labels in one or two zones,
// the hour lines and day separators, the focus band, each day's event
// blocks side by side in their lanes, and the red line at the present
// time in today's column. It tests its own clicks: one on a block selects
// the event, two join it; a pause over a block shows its times.
#include <QWidget>

#include <optional>

#include "calendar/CalendarEvent.h"

namespace stashwell {

struct WeekGridState;

class WeekGridCanvas : public QWidget {
    Q_OBJECT

public:
    static constexpr double trailingPadding = 8;

    WeekGridCanvas(const WeekGridState& state, QWidget* parent = nullptr);

    // The grid area right of the gutter, in the canvas's coordinates.
    QRectF gridArea() const;
    // The topmost block under a point of the canvas.
    std::optional<CalendarEvent> eventAt(const QPointF& point) const;
    // Where a block of the event is drawn (its first day's), for tests.
    std::optional<QRectF> blockRect(const QString& eventID) const;
    // The hour labels of the two zones (the second empty without one).
    QStringList hourLabels(bool secondZone) const;

    void refresh();

signals:
    void eventClicked(const QString& eventID);
    void eventDoubleClicked(const CalendarEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Block {
        QRectF frame;
        double height;
        CalendarEvent event;
    };
    QList<Block> blocks() const;
    void paintBlock(QPainter& painter, const Block& block) const;

    const WeekGridState& state_;
};

}  // namespace stashwell
