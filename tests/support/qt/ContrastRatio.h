#pragma once
// How well one colour stands out from another, as WCAG measures it: from 1
// (the same) to 21 (black on white). Text wants 4.5, a symbol at least 3.
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace testsupport {

inline double contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of a picture that stand out from `background` by at least `ratio`.
inline int pixelsStandingOut(const QImage& shown, const QColor& background, double ratio = 4.5) {
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            count += contrastRatio(shown.pixelColor(x, y), background) >= ratio;
    return count;
}

}  // namespace testsupport
