#include "views/kit/ColorSwatch.h"

#include <QPainter>
#include <QPainterPath>

namespace stashwell {

ColorSwatch::ColorSwatch(const marrowdeck::ColorValue& color, int size, QWidget* parent)
    : QWidget(parent), color_(color), size_(size) {
    setFixedSize(size, size);
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, size_, size_);
    QPainterPath shape;
    shape.addRoundedRect(square, cornerRadius(), cornerRadius());
    painter.fillPath(shape, QColor(color_.red, color_.green, color_.blue));
    // The border lies inside the edge, so it never grows the swatch.
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(borderOpacity);
    painter.setPen(QPen(border, 1));
    const QRectF inside = square.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(inside, cornerRadius() - 0.5, cornerRadius() - 0.5);
}

}  // namespace stashwell
