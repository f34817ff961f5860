#pragma once
// Small documents for the markup tests: a plain screenshot of a given size.
#include <QImage>

#include <memory>

#include "markup/MarkupDocument.h"

namespace stashwell::markuptest {

inline QImage plainScreenshot(int width, int height, QColor fill = QColor(240, 240, 240)) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

inline std::unique_ptr<MarkupDocument> makeDocument(int width = 1200, int height = 720,
                                                    double pixelsPerPoint = 2) {
    return std::make_unique<MarkupDocument>(plainScreenshot(width, height), std::nullopt, pixelsPerPoint);
}

}  // namespace stashwell::markuptest
