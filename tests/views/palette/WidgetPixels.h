#pragma once
// Colours read off rendered widgets, for tests that check what is drawn.
#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdlib>

namespace palettetest {

// The colour a button is filled with: a pixel inside its left edge, at mid
// height, clear of its text.
inline QColor buttonFill(QWidget& button) {
    const QImage image = button.grab().toImage();
    return image.pixelColor(6, image.height() / 2);
}

// Equal within the rounding of blending and antialiasing.
inline bool nearColor(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace palettetest
