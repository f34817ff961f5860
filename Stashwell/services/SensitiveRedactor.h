#pragma once
// Makes a copy of a screenshot with its sensitive text blurred: keys, tokens,
// e-mail addresses, phone numbers, and the values written next to a caption
// that names a secret. Reads the text lines with their boxes, asks the text
// tools what is sensitive, pads the boxes and paints the redaction filter
// over each. Blocking: call off the main thread.
#include "platform/TextRecognizer.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace stashwell::SensitiveRedactor {

// The box of a range of UTF-8 bytes of the line's text, in the line's
// normalised coordinates; none when the recogniser gave no box for it.
std::optional<QRectF> rangeBox(const RecognizedLine& line, std::size_t startByte, std::size_t endByte);

// The line that holds the value of the label at `labelIndex`: the nearest line
// to its right on the same row, or just below it.
std::optional<std::size_t> valueLine(std::size_t labelIndex, const std::vector<RecognizedLine>& lines);

// Padded pixel rectangles (origin at the top left) to blur in a W × H image.
std::vector<QRect> redactionBoxes(const std::vector<RecognizedLine>& lines, int width, int height);

// The image with every rectangle redacted, as PNG; none when it cannot be made.
std::optional<QByteArray> renderRedacted(const QImage& image, const std::vector<QRect>& rects);

// The blurred PNG and the number of rectangles, or none when the file holds
// no image or nothing sensitive.
std::optional<std::pair<QByteArray, int>> redact(const QString& path, TextRecognizer& recognizer);

}  // namespace stashwell::SensitiveRedactor
