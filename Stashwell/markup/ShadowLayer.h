#pragma once
// A soft drop shadow under what a drawing paints, the marks' shadow: the
// drawing is painted into a layer, the layer's coverage is blurred and
// tinted, and the shadow and then the layer are laid on the painter. The
// drawing thus casts one shadow as a whole (an arrow's shaft and head do not
// shadow each other). The blur is the costly part, so the rendered layers
// can be kept and laid again while nothing they depend on changed.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <functional>

namespace stashwell {

struct Shadow {
    QColor color;
    double blur = 0;  // the blur radius, in the painter's user units
    QPointF offset;   // in the painter's user units
};

// Where a shadowed drawing is rendered: the painter's transform to device
// pixels, its device pixel ratio and its render hints. Layers rendered for
// one target fit only an equal one.
struct ShadowTarget {
    QTransform toDevice;
    double devicePixelRatio = 1;
    QPainter::RenderHints renderHints;

    static ShadowTarget of(const QPainter& painter);
    bool operator==(const ShadowTarget&) const = default;
};

// A drawing and its shadow, rendered in device pixels; both are laid with
// their top left at `origin`, the shadow moved by `shadowOffset`. Empty
// when the drawing covers no pixel.
struct ShadowedLayers {
    QPoint origin;
    QPointF shadowOffset;
    QImage shadow;
    QImage drawing;
};

// `bounds` is the area, in user units, that `paint` draws into.
ShadowedLayers renderWithShadow(const ShadowTarget& target, const QRectF& bounds, const Shadow& shadow,
                                const std::function<void(QPainter&)>& paint);
// Lays `layers` on `painter`, whose target they were rendered for.
void drawShadowedLayers(QPainter& painter, const ShadowedLayers& layers);

// Renders and lays at once, keeping nothing.
void paintWithShadow(QPainter& painter, const QRectF& bounds, const Shadow& shadow,
                     const std::function<void(QPainter&)>& paint);

}  // namespace stashwell
