#include "views/calendar/ConvertedTimeCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "views/kit/PlainLabel.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

// The small yellow capsule after the city ("now", "typed").
class Badge : public QLabel {
public:
    Badge(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setObjectName(QStringLiteral("badge"));
        setTextFormat(Qt::PlainText);
        setFont(Theme::font(9, QFont::Bold));
        setContentsMargins(4, 1, 4, 1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Theme::of(*this).yellow();
        fill.setAlphaF(0.25f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        const QRectF box = QRectF(rect());
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.end();
        QLabel::paintEvent(event);
    }
};

QString accessibleText(const ConvertedTime& card, const QString& badge) {
    QStringList parts{card.name};
    if (!badge.isEmpty()) parts.append(badge);
    parts.append(card.time);
    parts.append(card.detail);
    if (card.dayNote) parts.append(*card.dayNote);
    return parts.join(QStringLiteral(", "));
}

}  // namespace

ConvertedTimeCard::ConvertedTimeCard(const ConvertedTime& card, const QString& badge, QString copyText,
                                     QWidget* parent)
    : QWidget(parent), card_(card), copyText_(std::move(copyText)) {
    setObjectName(QStringLiteral("convertedTimeCard"));
    const Theme& theme = Theme::of(*this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 9, 12, 9);
    column->setSpacing(2);

    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(4);
    nameLine->addWidget(textLabel(this, card.name, Theme::font(11.5, QFont::DemiBold), theme.primary(),
                                  QStringLiteral("zoneName")));
    if (!badge.isEmpty()) nameLine->addWidget(new Badge(badge, this));
    nameLine->addStretch(1);
    column->addLayout(nameLine);

    column->addWidget(textLabel(this, card.time, Theme::font(24, QFont::DemiBold), theme.primary(),
                                QStringLiteral("time")));

    auto* detailLine = new QHBoxLayout;
    detailLine->setSpacing(4);
    const QFont detailFont = Theme::font(10.5);
    detailLine->addWidget(
        textLabel(this, card.detail, detailFont, theme.secondary(), QStringLiteral("detail")));
    if (card.dayNote)
        detailLine->addWidget(textLabel(this, QStringLiteral("· ") + *card.dayNote, detailFont,
                                        theme.orangeText(), QStringLiteral("dayNote")));
    detailLine->addStretch(1);
    column->addLayout(detailLine);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Click to copy this time"));
    setAccessibleName(accessibleText(card, badge));
    setAccessibleDescription(QStringLiteral("Click to copy this time"));
}

void ConvertedTimeCard::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = card_.isLocal ? theme.accent() : theme.faintFill();
    if (card_.isLocal) fill.setAlphaF(0.12f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    if (!card_.isSource) return;
    // The ring lies inside the edge.
    QColor ring = theme.yellow();
    ring.setAlphaF(0.6f);
    const double inset = borderWidth / 2;
    painter.setPen(QPen(ring, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cornerRadius - inset,
                            cornerRadius - inset);
}

bool ConvertedTimeCard::hits(const QPointF& point) const {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    return shape.contains(point);
}

void ConvertedTimeCard::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton && hits(event->position());
    event->setAccepted(pressed_);
}

void ConvertedTimeCard::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && hits(event->position());
    pressed_ = false;
    if (click) emit copyRequested(copyText_);
}

}  // namespace stashwell
