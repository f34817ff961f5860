#pragma once
// Reads the text shown in an image, line by line, with where each line and
// each of its characters sits.
#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

#include "platform/Result.h"

namespace stashwell {

struct RecognizedLine {
    QString text;
    // The line's bounding box in normalised image coordinates (0…1 on both
    // axes) with the origin at the bottom left.
    QRectF box;
    // One box per UTF-16 unit of `text`, in the same coordinates; an empty
    // rectangle where the engine gave none (the spaces between words).
    std::vector<QRectF> characterBoxes;
};

class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;
    // The lines in reading order; empty when nothing was read. Fails when
    // the engine could not start or could not read the image. Blocks for as
    // long as recognition takes: call it off the main thread. Safe to call
    // from any thread; calls may be serialised.
    virtual Result<std::vector<RecognizedLine>> recognize(const QImage& image) = 0;
};

}  // namespace stashwell
