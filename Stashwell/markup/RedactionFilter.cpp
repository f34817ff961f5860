/*
 * Turns a region of an image into flat, noisy blocks: the pixels are copied out as floats, blurred
 * in place, and sampled once per block for the result. One strength, derived from the region's
 * size and the scale, sets both the blur radius and the block size. The source image is left
 * unchanged.
 */
#include "markup/RedactionFilter.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

#include "markup/BoxBlur.h"

namespace stashwell {

// A 200 × 40 region at scale 2 gives max(8, 20, 8) = 20.
double redactionStrength(int width, int height, double scale) {
    return std::max(8.0, std::max(0.5 * std::min(width, height), 4.0 * scale));
}

std::optional<QImage> redactedImage(const QImage& image, const QRect& rect, double scale,
                                    const std::function<double()>& noise) {
    // QImage::copy would fill any part outside the image with transparent pixels, so such a region
    // is turned down first.
    if (image.isNull() || rect.isEmpty() || !image.rect().contains(rect)) return std::nullopt;
    // With premultiplied colour the blur weights each pixel by its alpha, so transparent pixels do
    // not tint their neighbours.
    const QImage region = image.copy(rect).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (region.isNull()) return std::nullopt;
    const int w = region.width(), h = region.height();
    const double strength = redactionStrength(w, h, scale);
    const int radius = std::max(1, int(std::lround(strength)));

    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<float> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(region.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            float* p = &pixels[(size_t(y) * w + x) * 4];
            p[0] = qRed(row[x]);
            p[1] = qGreen(row[x]);
            p[2] = qBlue(row[x]);
            p[3] = qAlpha(row[x]);
        }
    }
    // A wide radius on a narrow region adds nothing but work.
    const int blurRadius = std::min(radius, std::max(w, h));
    boxBlur(pixels, w, h, 4, blurRadius);

    // Blocks of `radius` pixels on a grid anchored at the region's bottom-left
    // corner; each block takes the blurred colour at its centre plus one grey
    // offset in [-0.09, 0.09] of full scale.
    const auto random = noise ? noise : [] { return QRandomGenerator::global()->generateDouble(); };
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    // Cut blocks fall at the top and right: a height of 50 with radius 20 gives rows 30 to 50, 10
    // to 30 and 0 to 10.
    for (int top = h; top > 0; top -= radius) {
        const int y0 = std::max(0, top - radius), y1 = top;
        for (int x0 = 0; x0 < w; x0 += radius) {
            const int x1 = std::min(w, x0 + radius);
            // The centre is that of the uncut block, hence the clamp: in a width of 50, the block
            // from 40 to 60 samples column 49.
            const int cx = std::clamp((x0 + x0 + radius) / 2, 0, w - 1);
            const int cy = std::clamp((top - radius + top) / 2, 0, h - 1);
            const float* c = &pixels[(size_t(cy) * w + cx) * 4];
            const float alpha = std::clamp(c[3], 0.0f, 255.0f);
            const float offset = float((random() * 0.18 - 0.09) * 255.0);
            const auto channel = [&](float v) {
                // A premultiplied channel may not exceed its alpha, so alpha is the upper limit
                // here, not 255.
                return int(std::lround(std::clamp(v + offset, 0.0f, alpha)));
            };
            const QRgb colour = qRgba(channel(c[0]), channel(c[1]), channel(c[2]), int(std::lround(alpha)));
            for (int y = y0; y < y1; ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
                std::fill(row + x0, row + x1, colour);
            }
        }
    }
    return out;
}

}  // namespace stashwell
