#pragma once
// How well one colour stands out from another, as WCAG measures it: from 1
// (the same) to 21 (black on white). Text wants 4.5, a symbol at least 3.
#include <QColor>
#include <QImage>

#include "views/kit/ReadableColor.h"

namespace testsupport {

inline double contrastRatio(const QColor& a, const QColor& b) { return stashwell::contrastRatio(a, b); }

// The pixels of a picture that stand out from `background` by at least `ratio`.
inline int pixelsStandingOut(const QImage& shown, const QColor& background, double ratio = 4.5) {
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            count += contrastRatio(shown.pixelColor(x, y), background) >= ratio;
    return count;
}

}  // namespace testsupport
