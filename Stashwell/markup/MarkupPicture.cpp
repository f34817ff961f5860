#include "markup/MarkupPicture.h"

#include <QBuffer>
#include <QColorSpace>

#include <cmath>

#include "markup/MarkPainter.h"
#include "markup/MarkupDocument.h"

namespace stashwell {

namespace {

// The system grey, shown where a blurred region cannot be redacted.
const QColor unredactableGrey = QColor::fromRgbF(0.56f, 0.56f, 0.58f);

constexpr double inchesPerMetre = 1.0 / 0.0254;
constexpr double pointsPerInch = 72;
// Qt's PNG quality, turned into zlib's level 1.
constexpr int pngQuality = 80;

}  // namespace

MarkupPicture::MarkupPicture(const MarkupDocument& document) : document_(document) {}

QRectF MarkupPicture::canvasRect(Framing framing) const {
    switch (framing) {
        case Framing::finished:
            return document_.framedArea();
        case Framing::wholeImage:
            return document_.imageRect();
    }
    return {};
}

// The border, the screenshot clipped to the crop, the blurred regions under
// every other mark, then the other marks in their order, free to reach into
// the border.
void MarkupPicture::draw(QPainter& painter, Framing framing, const std::optional<QString>& excluding) {
    const bool finished = framing == Framing::finished;
    const QRectF area = finished ? document_.keptArea() : document_.imageRect();
    const QImage& image = document_.image();
    const double u = document_.unit();
    if (finished && document_.border() > 0)
        painter.fillRect(canvasRect(framing), borderStyleColor(document_.borderStyle()));

    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(document_.imageRect(), image);
    for (const Mark& mark : document_.marks()) {
        if (mark.kind != Mark::Kind::blur) continue;
        const QRectF standard = mark.rect.normalized();
        const QRect visible = standard.toAlignedRect().intersected(image.rect());
        painter.save();
        painter.setClipRect(standard, Qt::IntersectClip);
        const std::optional<QImage> patch =
            visible.isEmpty() ? std::nullopt : redactions_.patch(image, visible, u);
        if (patch)
            painter.drawImage(QRectF(visible), *patch);
        else
            painter.fillRect(standard, unredactableGrey);
        painter.restore();
    }
    painter.restore();

    shadows_.keepOnly(document_.marks());
    for (const Mark& mark : document_.marks()) {
        if (mark.kind == Mark::Kind::blur || (excluding && mark.id == *excluding)) continue;
        drawMark(painter, mark, u, &shadows_);
    }
}

QImage MarkupPicture::renderImage(Framing framing) {
    const QRect canvas = canvasRect(framing).toAlignedRect();
    if (canvas.width() <= 0 || canvas.height() <= 0) return {};
    const QImage& image = document_.image();
    // An opaque screenshot makes an opaque picture (the border or the image
    // covers every pixel): three channels are quicker to encode and smaller.
    QImage bitmap(canvas.size(),
                  image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (bitmap.isNull()) return {};
    // The screenshot's own colour space when it has one, else sRGB.
    bitmap.setColorSpace(image.colorSpace().isValid() ? image.colorSpace() : QColorSpace(QColorSpace::SRgb));
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.translate(-canvas.left(), -canvas.top());
    draw(painter, framing);
    painter.end();
    return bitmap;
}

std::optional<QByteArray> MarkupPicture::pngData(Framing framing) {
    QImage image = renderImage(framing);
    if (image.isNull()) return std::nullopt;
    const int dotsPerMetre = int(std::lround(document_.pixelsPerPoint() * pointsPerInch * inchesPerMetre));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QByteArray png;
    QBuffer buffer(&png);
    // Quick compression: the picture is handed on as the user waits, and a
    // smaller file would take twice as long to make.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG", pngQuality)) return std::nullopt;
    return png;
}

}  // namespace stashwell
