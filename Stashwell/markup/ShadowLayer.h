#pragma once
// A soft drop shadow under what a drawing paints, the marks' shadow: the
// drawing is painted into a layer, the layer's coverage is blurred and
// tinted, and the shadow and then the layer are laid on the painter. The
// drawing thus casts one shadow as a whole (an arrow's shaft and head do not
// shadow each other).
#include <QColor>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

namespace stashwell {

struct Shadow {
    QColor color;
    double blur = 0;  // the blur radius, in the painter's user units
    QPointF offset;   // in the painter's user units
};

// `bounds` is the area, in user units, that `paint` draws into.
void paintWithShadow(QPainter& painter, const QRectF& bounds, const Shadow& shadow,
                     const std::function<void(QPainter&)>& paint);

}  // namespace stashwell
