#include "views/calendar/WeekGridCanvas.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "platform/Symbols.h"
#include "views/calendar/WeekGridState.h"
#include "views/kit/EventColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

WeekGridCanvas::WeekGridCanvas(const WeekGridState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("weekGridCanvas"));
    setAccessibleName(QStringLiteral("Week grid"));
    refresh();
}

void WeekGridCanvas::refresh() {
    setFixedHeight(int(std::ceil(WeekGridLayout::gridHeight(state_.hourHeight))));
    update();
}

QRectF WeekGridCanvas::gridArea() const {
    const double gutter = state_.gutter();
    return {gutter, 0, std::max(0.0, width() - gutter - trailingPadding),
            WeekGridLayout::gridHeight(state_.hourHeight)};
}

QList<WeekGridCanvas::Block> WeekGridCanvas::blocks() const {
    QList<Block> all;
    const QRectF area = gridArea();
    const double column = WeekGridLayout::columnWidth(area.width());
    for (int day = 0; day < state_.days.size(); ++day)
        for (const PlacedEvent& placed : WeekGridLayout::placedEvents(
                 state_.events, state_.days[day], state_.calendar.zone, state_.hourHeight))
            all.append({WeekGridLayout::blockFrame(placed, day, column).translated(area.left(), 0),
                        placed.height, placed.event});
    return all;
}

std::optional<CalendarEvent> WeekGridCanvas::eventAt(const QPointF& point) const {
    const QList<Block> all = blocks();
    for (auto block = all.crbegin(); block != all.crend(); ++block)
        if (block->frame.contains(point)) return block->event;
    return std::nullopt;
}

std::optional<QRectF> WeekGridCanvas::blockRect(const QString& eventID) const {
    for (const Block& block : blocks())
        if (block.event.id == eventID) return block.frame;
    return std::nullopt;
}

QStringList WeekGridCanvas::hourLabels(bool secondZone) const {
    QStringList labels{QString()};
    const std::optional<QTimeZone> zone = secondZone ? state_.secondZone : state_.calendar.zone;
    const QDateTime dayStart = state_.calendar.startOfDay(state_.now);
    for (int hour = 1; hour < 24; ++hour)
        labels.append(zone
                          ? clockHour(dayStart.addSecs(hour * 3600).toTimeZone(*zone), state_.calendar.locale)
                          : QString());
    return labels;
}

void WeekGridCanvas::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = gridArea();
    const double hourHeight = state_.hourHeight;
    const double column = WeekGridLayout::columnWidth(area.width());

    // Hour labels, each 6 pt above its line, trailing in its share.
    const QStringList first = hourLabels(false);
    const QStringList second = hourLabels(true);
    const int shares = state_.secondZone ? 2 : 1;
    const double share = state_.gutter() / shares;
    painter.setFont(Theme::font(9.5));
    for (int hour = 1; hour < 24; ++hour) {
        const double y = WeekGridLayout::hourLineY(hour, hourHeight) - 6;
        painter.setPen(theme.secondary());
        painter.drawText(QRectF(0, y, share - 6, hourHeight), Qt::AlignRight | Qt::AlignTop, first[hour]);
        if (state_.secondZone) {
            painter.setPen(theme.tertiary());
            painter.drawText(QRectF(share, y, share - 6, hourHeight), Qt::AlignRight | Qt::AlignTop,
                             second[hour]);
        }
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.hairline());
    for (int hour = 0; hour < 24; ++hour)
        painter.drawRect(QRectF(area.left(), WeekGridLayout::hourLineY(hour, hourHeight), area.width(), 1));
    for (int i = 1; i < WeekGridLayout::daysPerWeek; ++i)
        painter.drawRect(QRectF(area.left() + WeekGridLayout::daySeparatorX(i, column), 0, 1, area.height()));

    if (state_.focus) {
        const double y = WeekGridLayout::focusBandY(*state_.focus, state_.calendar.zone, hourHeight);
        QColor band = theme.yellow();
        band.setAlphaF(0.13f);
        painter.setBrush(band);
        painter.drawRect(QRectF(area.left(), y, area.width(), hourHeight));
        painter.setBrush(theme.yellow());
        painter.drawRect(QRectF(area.left(), y, area.width(), 1.5));
    }

    for (const Block& block : blocks()) paintBlock(painter, block);

    for (int day = 0; day < state_.days.size(); ++day) {
        if (!state_.isToday(state_.days[day])) continue;
        const double y = WeekGridLayout::nowMarkerTop(state_.now, state_.days[day], hourHeight);
        const double x = area.left() + day * column;
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.red());
        painter.drawEllipse(QRectF(x, y, 8, 8));
        painter.drawRect(QRectF(x + 8, y + 4 - 0.75, column - 8, 1.5));
    }
}

void WeekGridCanvas::paintBlock(QPainter& painter, const Block& block) const {
    const Theme& theme = Theme::of(*this);
    const CalendarEvent& event = block.event;
    const bool selected = state_.isSelected(event);
    const bool past = event.end <= state_.now;
    QPainterPath shape;
    shape.addRoundedRect(block.frame, 5, 5);
    if (selected) {
        painter.fillPath(shape.translated(0, 2), QColor(0, 0, 0, 77));
    }
    painter.fillPath(shape, resolvedColor(event.color, theme, past ? 0.45 : 0.9));
    if (selected) {
        QPainterPath inner;
        inner.addRoundedRect(block.frame.adjusted(1, 1, -1, -1), 4, 4);
        painter.strokePath(inner, QPen(Qt::white, 2));
    }

    painter.save();
    painter.setClipPath(shape);
    const QRectF content = block.frame.adjusted(5, 3, -5, -3);
    const QFont titleFont = Theme::font(10.5, QFont::DemiBold);
    const QFontMetricsF titleMetrics(titleFont);
    const int titleLines = block.height > 34 ? 2 : 1;
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    double y = content.top();
    QString rest = event.title;
    for (int line = 0; line < titleLines && !rest.isEmpty(); ++line) {
        QString text = rest;
        if (line == titleLines - 1 || titleMetrics.horizontalAdvance(rest) <= content.width()) {
            text = titleMetrics.elidedText(rest, Qt::ElideRight, content.width());
            rest.clear();
        } else {
            // Break at the last space that fits.
            int cut = int(rest.size());
            while (cut > 0 && titleMetrics.horizontalAdvance(rest.left(cut)) > content.width()) --cut;
            const int space = int(rest.left(cut).lastIndexOf(u' '));
            if (space > 0) cut = space;
            text = rest.left(std::max(cut, 1));
            rest = rest.mid(text.size()).trimmed();
        }
        painter.drawText(QRectF(content.left(), y, content.width(), titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignTop, text);
        y += titleMetrics.height();
    }
    if (block.height > 30) {
        const QFont timeFont = Theme::font(9.5);
        const QFontMetricsF timeMetrics(timeFont);
        y += 1;
        double x = content.left();
        painter.setOpacity(0.85);
        if (event.meeting) {
            symbols::paint(painter, QRectF(x, y + (timeMetrics.height() - 7.5) / 2, 7.5, 7.5),
                           QStringLiteral("video.fill"), Qt::white);
            x += 7.5 + 3;
        }
        painter.setFont(timeFont);
        painter.drawText(QRectF(x, y, std::max(0.0, content.right() - x), timeMetrics.height()),
                         Qt::AlignLeft | Qt::AlignTop, state_.calendar.time(event.start));
    }
    painter.restore();
}

void WeekGridCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (const std::optional<CalendarEvent> hit = eventAt(event->position())) emit eventClicked(hit->id);
}

void WeekGridCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // The double click's first click selected the event already, unless
    // only the double click arrived.
    if (const std::optional<CalendarEvent> hit = eventAt(event->position())) {
        emit eventClicked(hit->id);
        emit eventDoubleClicked(*hit);
    }
}

bool WeekGridCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<CalendarEvent> hit = eventAt(help->pos())) {
            QToolTip::showText(help->globalPos(),
                               hit->title + u'\n' + state_.calendar.time(hit->start) +
                                   QStringLiteral(" \u2013 ") + state_.calendar.time(hit->end) +
                                   QStringLiteral(" \u00b7 ") + hit->calendarName,
                               this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace stashwell
