#include "views/kit/CardSurface.h"

#include <QPainter>
#include <QPainterPath>

#include "views/kit/Theme.h"

namespace stashwell {

void paintCardSurface(QPainter& painter, const QRectF& rect, double cornerRadius, const Theme& theme) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = theme.windowBackground();
    background.setAlphaF(0.94);
    QPainterPath surface;
    surface.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.fillPath(surface, background);
    // A 1 pt border along the inner edge: the stroke's centre line lies half
    // a point inside the surface.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(theme.primaryAt(0.1), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, cornerRadius - 0.5, cornerRadius - 0.5);
    painter.restore();
}

CardSurface::CardSurface(double cornerRadius, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void CardSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCardSurface(painter, QRectF(rect()), cornerRadius_, Theme::of(*this));
}

}  // namespace stashwell
