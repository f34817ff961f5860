#include "views/calendar/WeekGridHeader.h"

#include <QMouseEvent>
#include <QPainter>

#include "calendar/TimeZoneLabels.h"
#include "views/calendar/WeekGridState.h"
#include "views/kit/EventColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

// Text that shrinks down to 70 % of its size to fit the width.
void drawShrinking(QPainter& painter, const QRectF& box, QFont font, const QString& text) {
    const double full = font.pointSizeF();
    for (double size = full; size >= full * 0.7; size -= 0.5) {
        font.setPointSizeF(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= box.width()) break;
    }
    painter.setFont(font);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
}

}  // namespace

WeekGridHeader::WeekGridHeader(const WeekGridState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("weekGridHeader"));
    setFixedHeight(rowHeight);
}

void WeekGridHeader::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double gutter = state_.gutter();
    const QRectF area(0, 2, width(), rowHeight - 4);

    // The zone heading: the display zone's short name, and the second's.
    QStringList zones{shortTimeZoneLabel(state_.calendar.zone, state_.now)};
    if (state_.secondZone) zones.append(shortTimeZoneLabel(*state_.secondZone, state_.now));
    painter.setPen(theme.tertiary());
    const double share = gutter / zones.size();
    for (int i = 0; i < zones.size(); ++i)
        drawShrinking(painter, QRectF(i * share, area.top() + 22, share, area.height() - 22),
                      Theme::font(9, QFont::DemiBold), zones[i]);

    const double column = (width() - gutter) / std::max<qsizetype>(1, state_.days.size());
    for (int i = 0; i < state_.days.size(); ++i) {
        const QDateTime& day = state_.days[i];
        const bool today = state_.isToday(day);
        const QRectF cell(gutter + i * column, area.top(), column, area.height());
        const QFont weekdayFont = Theme::font(9.5, QFont::DemiBold);
        const QFont numberFont = Theme::font(14, today ? QFont::Bold : QFont::Medium);
        const double weekdayHeight = QFontMetricsF(weekdayFont).height();
        const double top = cell.top() + (cell.height() - weekdayHeight - 1 - 26) / 2;
        painter.setFont(weekdayFont);
        painter.setPen(today ? theme.red() : theme.secondary());
        painter.drawText(QRectF(cell.left(), top, column, weekdayHeight), Qt::AlignCenter,
                         state_.calendar.format(day, QStringLiteral("ddd")).toUpper());
        const QRectF disc(cell.center().x() - 13, top + weekdayHeight + 1, 26, 26);
        if (today) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.red());
            painter.drawEllipse(disc);
        }
        painter.setFont(numberFont);
        painter.setPen(today ? QColor(Qt::white) : theme.primary());
        painter.drawText(disc, Qt::AlignCenter,
                         state_.calendar.locale.toString(state_.calendar.dayOf(day).day()));
    }
}

AllDayRow::AllDayRow(const WeekGridState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("allDayRow"));
    setAccessibleName(QStringLiteral("All-day events"));
}

double AllDayRow::columnWidth() const {
    return (width() - state_.gutter()) / std::max<qsizetype>(1, state_.days.size());
}

QSize AllDayRow::sizeHint() const {
    qsizetype fullest = 0;
    for (const QDateTime& day : state_.days) fullest = std::max(fullest, state_.allDayEvents(day).size());
    const qsizetype chipCount = std::min<qsizetype>(fullest, 2);
    double height = chipCount * chipHeight + std::max<qsizetype>(0, chipCount - 1) * chipSpacing;
    if (fullest > 2) height += chipSpacing + QFontMetricsF(Theme::font(9)).height();
    return {560, int(std::ceil(std::max(height, chipHeight))) + 4};
}

void AllDayRow::refresh() {
    setVisible(state_.hasAllDayEvents());
    setFixedHeight(sizeHint().height());
    update();
}

QList<AllDayRow::Chip> AllDayRow::chips() const {
    QList<Chip> chips;
    const double column = columnWidth();
    for (int i = 0; i < state_.days.size(); ++i) {
        const QList<CalendarEvent> events = state_.allDayEvents(state_.days[i]);
        for (int n = 0; n < std::min<qsizetype>(2, events.size()); ++n)
            chips.append({QRectF(state_.gutter() + i * column + 2, n * (chipHeight + chipSpacing), column - 4,
                                 chipHeight),
                          events[n]});
    }
    return chips;
}

std::optional<CalendarEvent> AllDayRow::chipAt(const QPointF& point) const {
    for (const Chip& chip : chips())
        if (chip.frame.contains(point)) return chip.event;
    return std::nullopt;
}

void AllDayRow::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(Theme::font(9));
    painter.setPen(theme.tertiary());
    painter.drawText(QRectF(0, 0, state_.gutter(), chipHeight), Qt::AlignCenter, QStringLiteral("all-day"));

    const QFont chipFont = Theme::font(10, QFont::DemiBold);
    for (const Chip& chip : chips()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolvedColor(chip.event.color, theme, state_.isSelected(chip.event) ? 1.0 : 0.8));
        painter.drawRoundedRect(chip.frame, 4, 4);
        painter.setFont(chipFont);
        painter.setPen(Qt::white);
        const QRectF text = chip.frame.adjusted(4, 0, -4, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(chipFont).elidedText(chip.event.title, Qt::ElideRight, text.width()));
    }
    const double column = columnWidth();
    painter.setFont(Theme::font(9));
    painter.setPen(theme.secondary());
    for (int i = 0; i < state_.days.size(); ++i) {
        const qsizetype count = state_.allDayEvents(state_.days[i]).size();
        if (count < 3) continue;
        const double top = 2 * chipHeight + 2 * chipSpacing;
        painter.drawText(QRectF(state_.gutter() + i * column, top, column, height() - top - 4),
                         Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("+%1 more").arg(count - 2));
    }
}

void AllDayRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (const std::optional<CalendarEvent> chip = chipAt(event->position())) emit chipClicked(chip->id);
}

}  // namespace stashwell
