#include "views/markup/CropShade.h"

#include <QPainter>
#include <QPainterPath>

namespace stashwell {

void paintCropShade(QPainter& painter, const QRectF& whole, const QRectF& kept, double edgeWidth) {
    QPainterPath dim;
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(whole);
    dim.addRect(kept);
    painter.fillPath(dim, QColor::fromRgbF(0, 0, 0, 0.45f));
    // The edge lies inside the kept rectangle.
    const double half = edgeWidth / 2;
    painter.setPen(QPen(Qt::white, edgeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kept.adjusted(half, half, -half, -half));
}

}  // namespace stashwell
