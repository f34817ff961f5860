// The drawing of a whole markup document: the border, the screenshot
// clipped to the crop, the blurred regions under every other mark, then the
// other marks in their order, free to reach into the border.
#include <QPainter>

#include <cmath>

#include "markup/MarkPainter.h"
#include "markup/MarkupDocument.h"

namespace stashwell {

namespace {

// The system grey, shown where a blurred region cannot be redacted.
const QColor unredactableGrey = QColor::fromRgbF(0.56f, 0.56f, 0.58f);

}  // namespace

void MarkupDocument::draw(QPainter& painter, const std::optional<QString>& excluding) {
    const QRectF area = imageArea();
    const double u = unit();
    if (tool_ != MarkupTool::crop && border_ > 0)
        painter.fillRect(canvasRect(), borderStyleColor(borderStyle_));

    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(), image_);
    for (const Mark& mark : marks_) {
        if (mark.kind != Mark::Kind::blur) continue;
        const QRectF standard = mark.rect.normalized();
        const QRect visible = standard.toAlignedRect().intersected(image_.rect());
        painter.save();
        painter.setClipRect(standard, Qt::IntersectClip);
        const std::optional<QImage> patch = visible.isEmpty() ? std::nullopt : redaction(visible);
        if (patch)
            painter.drawImage(QRectF(visible), *patch);
        else
            painter.fillRect(standard, unredactableGrey);
        painter.restore();
    }
    painter.restore();

    shadowCache_.keepOnly(marks_);
    for (const Mark& mark : marks_) {
        if (mark.kind == Mark::Kind::blur || (excluding && mark.id == *excluding)) continue;
        drawMark(painter, mark, u, &shadowCache_);
    }
}

}  // namespace stashwell
