#include "views/calendar/EventRow.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/Symbols.h"
#include "views/calendar/CalendarTexts.h"
#include "views/kit/EventColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

EventRow::EventRow(const CalendarEvent& event, bool isSelected, const DisplayCalendar& calendar,
                   const QDateTime& now, QWidget* parent)
    : QWidget(parent), event_(event), selected_(isSelected), calendar_(calendar), now_(now) {
    setObjectName(QStringLiteral("eventRow"));
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    describe();
}

void EventRow::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    describe();
    update();
}

void EventRow::setNow(const QDateTime& now) {
    now_ = now;
    describe();
    update();
}

QString EventRow::detailText() const {
    QString text = eventTimeRangeText(event_, calendar_);
    if (event_.meeting) text += QStringLiteral("  ") + providerName(event_.meeting->provider);
    return text;
}

std::optional<QString> EventRow::badgeText() const { return eventCountdownText(event_, now_, calendar_); }

bool EventRow::isDimmed() const { return !selected_ && event_.end <= now_; }

void EventRow::describe() {
    QStringList parts{event_.title, detailText()};
    if (const auto badge = badgeText()) parts.append(*badge);
    setAccessibleName(parts.join(QStringLiteral(", ")));
    setAccessibleDescription(selected_ ? QStringLiteral("Selected") : QString());
}

void EventRow::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    if (selected_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.accent());
        painter.drawRoundedRect(box, 9, 9);
    }
    painter.setOpacity(isDimmed() ? 0.5 : 1.0);
    const QColor foreground = selected_ ? QColor(Qt::white) : theme.primary();

    // The bar.
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected_ ? QColor(Qt::white) : resolvedColor(event_.color, theme));
    const double barTop = (box.height() - 34) / 2;
    painter.drawRoundedRect(QRectF(8, barTop, 4, 34), 2, 2);

    // The badge, right-aligned.
    double textRight = box.width() - 8;
    if (const std::optional<QString> badge = badgeText()) {
        const QFont font = Theme::font(10.5, QFont::Bold);
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(*badge) + 14, metrics.height() + 4);
        const QRectF capsule(box.width() - 8 - size.width(), (box.height() - size.height()) / 2, size.width(),
                             size.height());
        QColor fill;
        QColor ink;
        if (*badge == QLatin1String("Now")) {
            fill = theme.green();
            ink = Qt::white;
        } else if (selected_) {
            fill = QColor(255, 255, 255, 41);
            ink = Qt::white;
        } else {
            fill = theme.red();
            fill.setAlphaF(0.16f);
            ink = theme.red();
        }
        painter.setBrush(fill);
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(capsule, Qt::AlignCenter, *badge);
        textRight = capsule.left() - 4;
    }

    // The title and the detail line.
    const double left = 8 + 4 + 9;
    const double width = std::max(0.0, textRight - left);
    const QFont titleFont = Theme::font(13, QFont::DemiBold);
    const QFont detailFont = Theme::font(11.5);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF detailMetrics(detailFont);
    const double top = (box.height() - titleMetrics.height() - 2 - detailMetrics.height()) / 2;
    painter.setFont(titleFont);
    painter.setPen(foreground);
    painter.drawText(QRectF(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(event_.title, Qt::ElideRight, width));

    QColor detailColor = selected_ ? QColor(255, 255, 255, 217) : theme.secondary();
    const QRectF detailLine(left, top + titleMetrics.height() + 2, width, detailMetrics.height());
    painter.setFont(detailFont);
    painter.setPen(detailColor);
    const QString range = eventTimeRangeText(event_, calendar_);
    painter.drawText(detailLine, Qt::AlignLeft | Qt::AlignVCenter,
                     detailMetrics.elidedText(range, Qt::ElideRight, width));
    if (event_.meeting) {
        double x = left + detailMetrics.horizontalAdvance(range) + 5;
        const bool video = event_.meeting->provider != MeetingLink::Provider::other;
        symbols::paint(painter, QRectF(x, detailLine.center().y() - 4.5, 9, 9),
                       video ? QStringLiteral("video.fill") : QStringLiteral("link"), detailColor);
        x += 9 + 5;
        painter.setPen(detailColor);
        painter.drawText(QRectF(x, detailLine.top(), std::max(0.0, textRight - x), detailLine.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         detailMetrics.elidedText(providerName(event_.meeting->provider), Qt::ElideRight,
                                                  std::max(0.0, textRight - x)));
    }
}

void EventRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    emit clicked();
}

void EventRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

}  // namespace stashwell
