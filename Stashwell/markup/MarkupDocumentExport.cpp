// The finished picture of a markup document: a bitmap of exactly its canvas
// rectangle, and PNG data whose physical size records the pixels per point.
#include <QBuffer>
#include <QColorSpace>
#include <QPainter>

#include <cmath>

#include "markup/MarkupDocument.h"

namespace stashwell {

namespace {

constexpr double inchesPerMetre = 1.0 / 0.0254;
constexpr double pointsPerInch = 72;
// Qt's PNG quality, turned into zlib's level 1.
constexpr int pngQuality = 80;

}  // namespace

QImage MarkupDocument::renderImage() {
    const QRect canvas = canvasRect().toAlignedRect();
    if (canvas.width() <= 0 || canvas.height() <= 0) return {};
    // An opaque screenshot makes an opaque picture (the border or the image
    // covers every pixel): three channels are quicker to encode and smaller.
    QImage bitmap(canvas.size(),
                  image_.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (bitmap.isNull()) return {};
    // The screenshot's own colour space when it has one, else sRGB.
    bitmap.setColorSpace(image_.colorSpace().isValid() ? image_.colorSpace()
                                                       : QColorSpace(QColorSpace::SRgb));
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.translate(-canvas.left(), -canvas.top());
    draw(painter);
    painter.end();
    return bitmap;
}

std::optional<QByteArray> MarkupDocument::pngData() {
    QImage image = renderImage();
    if (image.isNull()) return std::nullopt;
    const int dotsPerMetre = int(std::lround(pixelsPerPoint_ * pointsPerInch * inchesPerMetre));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QByteArray png;
    QBuffer buffer(&png);
    // Quick compression: the picture is handed on as the user waits, and a
    // smaller file would take twice as long to make.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG", pngQuality)) return std::nullopt;
    return png;
}

std::optional<QByteArray> MarkupDocument::exportPNG() {
    commitTextDraft();
    const MarkupTool remembered = tool_;
    // While cropping the canvas is the whole screenshot: the crop and the
    // border apply only outside the crop tool.
    if (remembered == MarkupTool::crop) setToolDirectly(MarkupTool::arrow);
    std::optional<QByteArray> png = pngData();
    setToolDirectly(remembered);
    return png;
}

}  // namespace stashwell
