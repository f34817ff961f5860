#pragma once
// Small editors for the markup tests: a plain screenshot of a given size
// opened in an editor.
#include <QImage>

#include <memory>

#include "markup/MarkupEditor.h"

namespace stashwell::markuptest {

inline QImage plainScreenshot(int width, int height, QColor fill = QColor(240, 240, 240)) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

inline std::unique_ptr<MarkupEditor> makeEditor(int width = 1200, int height = 720,
                                                double pixelsPerPoint = 2) {
    return std::make_unique<MarkupEditor>(plainScreenshot(width, height), std::nullopt, pixelsPerPoint);
}

// The picture as the editor shows it: the whole screenshot while cropping.
inline QImage rendered(MarkupEditor& editor) { return editor.picture().renderImage(editor.framing()); }
inline QImage rendered(MarkupEditor&& editor) { return rendered(editor); }

}  // namespace stashwell::markuptest
