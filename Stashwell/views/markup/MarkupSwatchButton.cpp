#include "views/markup/MarkupSwatchButton.h"

#include <QPainter>

#include "views/kit/Theme.h"

namespace stashwell {

MarkupSwatchButton::MarkupSwatchButton(Shape shape, QColor fill, double ringOpacity, double barHeight,
                                       QWidget* parent)
    : QAbstractButton(parent), shape_(shape), fill_(fill), ringOpacity_(ringOpacity), barHeight_(barHeight) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void MarkupSwatchButton::setCurrent(bool current) {
    if (current_ == current) return;
    current_ = current;
    update();
}

QSize MarkupSwatchButton::sizeHint() const { return shape_ == Shape::size ? QSize(24, 26) : QSize(20, 20); }

void MarkupSwatchButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = Theme::of(*this);
    const QRectF whole = QRectF(rect());
    const auto ringInside = [&](const QRectF& r, double width, const QColor& colour, double radius,
                                bool circle) {
        const double half = width / 2;
        p.setPen(QPen(colour, width));
        p.setBrush(Qt::NoBrush);
        const QRectF inner = r.adjusted(half, half, -half, -half);
        if (circle)
            p.drawEllipse(inner);
        else
            p.drawRoundedRect(inner, radius, radius);
    };
    switch (shape_) {
        case Shape::colour: {
            const QRectF dot = whole.adjusted(2.5, 2.5, -2.5, -2.5);
            p.setPen(Qt::NoPen);
            p.setBrush(fill_);
            p.drawEllipse(dot);
            ringInside(dot, 1, theme.primaryAt(ringOpacity_), 0, true);
            if (current_) ringInside(whole, 1.5, theme.primaryAt(0.7), 0, true);
            break;
        }
        case Shape::size: {
            if (current_) {
                p.setPen(Qt::NoPen);
                p.setBrush(theme.primaryAt(0.08));
                p.drawRoundedRect(whole, 6, 6);
            }
            const QRectF bar(whole.center().x() - 7, whole.center().y() - barHeight_ / 2, 14, barHeight_);
            p.setPen(Qt::NoPen);
            p.setBrush(theme.primaryAt(current_ ? 0.85 : 0.35));
            p.drawRoundedRect(bar, barHeight_ / 2, barHeight_ / 2);
            break;
        }
        case Shape::borderStyle: {
            const QRectF square = whole.adjusted(2, 2, -2, -2);
            p.setPen(Qt::NoPen);
            p.setBrush(fill_);
            p.drawRoundedRect(square, 4, 4);
            ringInside(square, 1, theme.primaryAt(0.2), 4, false);
            if (current_) ringInside(whole, 1.5, theme.primaryAt(0.7), 6, false);
            break;
        }
    }
}

}  // namespace stashwell
