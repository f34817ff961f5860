/*
 * Renders a drawing and its blurred shadow into two images of equal size, then lays the shadow and
 * the drawing on a painter. Rendering needs only a ShadowTarget and not the painter itself, so the
 * result can be kept and drawn later. An empty result passes through drawing without effect.
 */
#include "markup/ShadowLayer.h"

#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <vector>

#include "markup/BoxBlur.h"

namespace stashwell {

// A painter without a device counts as having a ratio of 1.
ShadowTarget ShadowTarget::of(const QPainter& painter) {
    return {painter.combinedTransform(), painter.device() ? painter.device()->devicePixelRatioF() : 1.0,
            painter.renderHints()};
}

ShadowedLayers renderWithShadow(const ShadowTarget& target, const QRectF& bounds, const Shadow& shadow,
                                const std::function<void(QPainter&)>& paint) {
    const QTransform& toDevice = target.toDevice;
    // The root of the determinant is the mean scale: doubling both axes gives sqrt(4) = 2, and a
    // rotation gives 1. The absolute value allows for mirroring.
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const double blur = shadow.blur * scale;
    const double dpr = target.devicePixelRatio;
    // Three box passes approach a Gaussian whose deviation is half the
    // blur radius; the layer leaves room for its spread.
    const int radius = std::max(0, int(std::lround(blur / 2 * dpr)));
    // Each pass spreads by `radius`, so three reach 3 * radius, plus 2 to spare: a blur of 12 at
    // scale and ratio 1 gives radius 6 and margin 20.
    const double margin = std::ceil(3.0 * radius / dpr) + 2;
    const QRect area = toDevice.mapRect(bounds).adjusted(-margin, -margin, margin, margin).toAlignedRect();
    if (area.isEmpty()) return {};

    QImage layer(area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return {};
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the layer's pixels are read.
        QPainter p(&layer);
        p.setRenderHints(target.renderHints);
        // The shift comes after the device transform and moves the area's top left to the layer's
        // origin.
        p.setTransform(toDevice * QTransform::fromTranslate(-area.left(), -area.top()));
        paint(p);
    }

    const int w = layer.width(), h = layer.height();
    std::vector<float> alpha(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = float(qAlpha(row[x]));
    }
    // Only coverage is blurred, so the drawing's own colours do not affect the shadow.
    for (int i = 0; i < 3; ++i) boxBlur(alpha, w, h, 1, radius);
    QImage cast(w, h, QImage::Format_ARGB32_Premultiplied);
    cast.setDevicePixelRatio(dpr);
    const QColor c = shadow.color;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(cast.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Coverage of one half with a colour alpha of 0.4 gives 0.2, stored as 51; the
            // channels are multiplied by it because the format is premultiplied.
            const double a = std::clamp(alpha[size_t(y) * w + x] / 255.0, 0.0, 1.0) * c.alphaF();
            row[x] = qRgba(int(std::lround(c.redF() * a * 255)), int(std::lround(c.greenF() * a * 255)),
                           int(std::lround(c.blueF() * a * 255)), int(std::lround(a * 255)));
        }
    }

    // Subtracting the mapped origin removes the translation: (0, 3) at scale 2 becomes (0, 6)
    // wherever the painter stands.
    const QPointF offset = toDevice.map(shadow.offset) - toDevice.map(QPointF());
    // The order must match the struct's fields; both images have the same type, so a swap would
    // still compile.
    return {area.topLeft(), offset, std::move(cast), std::move(layer)};
}

void drawShadowedLayers(QPainter& painter, const ShadowedLayers& layers) {
    if (layers.drawing.isNull()) return;
    painter.save();
    // The layers are already in device pixels, so the painter's transform must not apply a second
    // time.
    painter.resetTransform();
    painter.drawImage(QPointF(layers.origin) + layers.shadowOffset, layers.shadow);
    painter.drawImage(layers.origin, layers.drawing);
    painter.restore();
}

void paintWithShadow(QPainter& painter, const QRectF& bounds, const Shadow& shadow,
                     const std::function<void(QPainter&)>& paint) {
    drawShadowedLayers(painter, renderWithShadow(ShadowTarget::of(painter), bounds, shadow, paint));
}

}  // namespace stashwell
