/*
 * Covers sensitive text in an image file and returns the result as PNG data with the number of
 * boxes painted. redact() decodes the picture, has the recognizer find its lines, turns sensitive
 * ranges and the values near secret labels into pixel boxes, and paints over them. Recognized
 * boxes are fractions of the image measured from the bottom, while pixel boxes are measured from
 * the top. An empty result stands for nothing found as well as for a failure to read, recognize or
 * write.
 */
#include "services/SensitiveRedactor.h"

#include "MarrowdeckCore/TextTools/SensitiveText.h"
#include "foundation/Log.h"
#include "markup/RedactionFilter.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace stashwell::SensitiveRedactor {

namespace {

// The UTF-8 offset at which each UTF-16 unit of the text starts.
std::vector<std::size_t> utf8Offsets(const QString& text) {
    // One entry more than the text has units, for the end. "é€" gives 0, 2, 5; both halves of a
    // surrogate pair get the offset of their character.
    std::vector<std::size_t> offsets(size_t(text.size()) + 1);
    std::size_t offset = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets[size_t(i)] = offset;
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            offsets[size_t(i) + 1] = offset;
            offset += 4;
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            offset += 3;  // a lone surrogate is written as U+FFFD
        } else {
            offset += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        }
    }
    offsets[size_t(text.size())] = offset;
    return offsets;
}

// Flips the y axis and pads each side by 18% of the height, at least 2 pixels. On a 1000 x 800
// image, left 0.1, top 0.8, width 0.2, height 0.05 becomes x 100, y 120, 200 x 40; with 7.2 of
// padding it covers columns 92 to 307 and rows 112 to 167.
QRect toPixels(const QRectF& box, int width, int height) {
    const double x = box.left() * width;
    const double y = (1.0 - (box.top() + box.height())) * height;
    const double w = box.width() * width;
    const double h = box.height() * height;
    double pad = 0.18 * h;
    if (pad <= 2) pad = 2;
    const int left = int(std::floor(x - pad)), top = int(std::floor(y - pad));
    const int right = int(std::ceil(x + w + pad)), bottom = int(std::ceil(y + h + pad));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(QRect(0, 0, width, height));
}

}  // namespace

// The range is half-open and in UTF-8 bytes, while characterBoxes is indexed by UTF-16 unit. Units
// without a box are skipped; if none in the range has one, redactionBoxes() covers the whole line
// instead.
std::optional<QRectF> rangeBox(const RecognizedLine& line, std::size_t startByte, std::size_t endByte) {
    const std::vector<std::size_t> offsets = utf8Offsets(line.text);
    QRectF result;
    for (qsizetype i = 0; i < line.text.size() && size_t(i) < line.characterBoxes.size(); ++i) {
        if (offsets[size_t(i)] < startByte || offsets[size_t(i)] >= endByte) continue;
        const QRectF& box = line.characterBoxes[size_t(i)];
        if (!box.isEmpty()) result = result.isNull() ? box : result.united(box);
    }
    if (result.isNull()) return std::nullopt;
    return result;
}

// Picks the nearest line to the right or below, skipping other labels. The smaller score wins
// whichever side it is on: a value 0.02 to the right loses to one 0.01 below, which scores 0.011.
// labelIndex must be a valid index.
std::optional<std::size_t> valueLine(std::size_t labelIndex, const std::vector<RecognizedLine>& lines) {
    // Boxes have the origin at the bottom: QRectF::top() is the lowest edge.
    const QRectF& label = lines[labelIndex].box;
    const double labelMinY = label.top(), labelMaxY = label.top() + label.height();
    const double labelMidY = (labelMinY + labelMaxY) / 2, labelHeight = label.height();
    std::optional<std::size_t> best;
    double bestScore = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == labelIndex || marrowdeck::SensitiveText::isSecretLabel(lines[i].text.toStdString()))
            continue;
        const QRectF& p = lines[i].box;
        const double pMinY = p.top(), pMaxY = p.top() + p.height();
        const bool sameRow = std::abs((pMinY + pMaxY) / 2 - labelMidY) < 0.6 * labelHeight;
        const bool right = sameRow && p.left() >= label.right() - 0.005 && p.left() - label.right() < 0.45;
        // Negative when the line reaches above the label's lower edge; up to 0.3 label heights of
        // that still counts as below.
        const double gap = labelMinY - pMaxY;
        const bool below =
            gap > -0.3 * labelHeight && gap < 3 * labelHeight && p.right() > label.left() - 0.02;
        double score;
        if (right)
            score = p.left() - label.right();
        else if (below && p.left() < label.left() + std::max(label.width(), 0.25))
            score = gap + 0.001;
        else
            continue;
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

std::vector<QRect> redactionBoxes(const std::vector<RecognizedLine>& lines, int width, int height) {
    std::vector<QRectF> normalised;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string text = lines[i].text.toStdString();
        for (const auto& range : marrowdeck::SensitiveText::sensitiveRanges(text))
            normalised.push_back(rangeBox(lines[i], range.start, range.end).value_or(lines[i].box));
        if (marrowdeck::SensitiveText::isSecretLabel(text))
            if (const auto value = valueLine(i, lines)) normalised.push_back(lines[*value].box);
    }
    std::vector<QRect> rects;
    for (const QRectF& box : normalised) {
        const QRect rect = toPixels(box, width, height);
        if (!rect.isEmpty()) rects.push_back(rect);
    }
    return rects;
}

std::optional<QByteArray> renderRedacted(const QImage& image, const std::vector<QRect>& rects) {
    if (image.isNull()) return std::nullopt;
    QImage canvas = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return std::nullopt;
    // A longest side of 1700 pixels gives 5; up to 850 it stays at 2.5.
    const double scale = std::max(2.5, std::max(image.width(), image.height()) / 340.0);
    {
        QPainter painter(&canvas);
        for (const QRect& rect : rects) {
            // Patches come from the untouched image, so overlapping boxes do not build on one
            // another. Where no patch can be made the box is filled with gray, so it does not stay
            // uncovered.
            if (const std::optional<QImage> patch = redactedImage(image, rect, scale))
                painter.drawImage(rect.topLeft(), *patch);
            else
                painter.fillRect(rect, Qt::gray);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!canvas.save(&buffer, "PNG")) return std::nullopt;
    return png;
}

std::optional<std::pair<QByteArray, int>> redact(const QString& path, TextRecognizer& recognizer) {
    QImageReader reader(path);
    // Applies the orientation stored in the file, so the recognizer and the output both get the
    // upright picture.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    const Result<std::vector<RecognizedLine>> lines = recognizer.recognize(image);
    if (!lines) {
        logWarning(logOcr, QStringLiteral("couldn't look for sensitive text: ") + lines.error().reason);
        return std::nullopt;
    }
    const std::vector<QRect> rects = redactionBoxes(*lines, image.width(), image.height());
    if (rects.empty()) return std::nullopt;
    const std::optional<QByteArray> png = renderRedacted(image, rects);
    if (!png) return std::nullopt;
    return std::pair{*png, int(rects.size())};
}

}  // namespace stashwell::SensitiveRedactor
