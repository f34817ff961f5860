/*
 * Lays out, measures and draws bold label text. Measuring and drawing run the same layout pass at
 * the reference size and differ only in what they do with each line, so the measured size matches
 * what is drawn. A label object takes its look from a mark and a unit when it is made and does not
 * follow later changes of either.
 */
#include "markup/MarkText.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "markup/Mark.h"
#include "markup/ShadowLayer.h"

namespace stashwell {

namespace {

// Text is laid out once at this size and scaled to the label's: the layout
// then does not depend on the device's resolution or on whole-pixel font
// sizes.
constexpr double referencePixels = 100;

// An empty text still gives one empty line, and blank lines are kept.
QStringList linesOf(const QString& text) { return text.split(QLatin1Char('\n')); }

// Hands `each` one finished layout per line with its top, natural width and height, in reference
// pixels. The layout lives for that one call, so `each` must not keep it.
template <typename Each>
void layOut(const QString& text, Each each) {
    const QFont font = MarkText::labelFont(referencePixels);
    double y = 0;
    for (const QString& line : linesOf(text)) {
        QTextLayout layout(line, font);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        // A practically endless width keeps a long line from wrapping.
        if (textLine.isValid()) textLine.setLineWidth(1e9);
        layout.endLayout();
        const double height = textLine.isValid() ? textLine.height() : QFontMetricsF(font).height();
        const double width = textLine.isValid() ? textLine.naturalTextWidth() : 0;
        each(layout, y, width, height);
        y += height;
    }
}

}  // namespace

MarkText::MarkText(const Mark& mark, double unit)
    : text_(mark.text),
      point_(mark.point),
      pixelSize_(unit * MarkMetrics::fontSize(mark.size)),
      color_(markupColorValue(mark.color)) {
    if (markupColorIsLight(mark.color)) shadow_ = TextShadow{QColor::fromRgbF(0, 0, 0, 0.55f), 1.2 * unit};
}

// Qt needs a whole, positive pixel size: 17.6 becomes 18 and 0.4 becomes 1.
QFont MarkText::labelFont(double pixelSize) {
    QFont font(labelFamily);
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QSizeF MarkText::measure(const QString& text, double pixelSize) {
    double width = 0;
    double height = 0;
    layOut(text, [&](QTextLayout&, double y, double lineWidth, double lineHeight) {
        width = std::max(width, lineWidth);
        // Lines come from top to bottom, so the last one's bottom edge is the total height.
        height = y + lineHeight;
    });
    const double scale = pixelSize / referencePixels;
    return {width * scale, height * scale};
}

void MarkText::drawLines(QPainter& painter, const QString& text, double pixelSize, QPointF topLeft) {
    painter.save();
    painter.translate(topLeft);
    painter.scale(pixelSize / referencePixels, pixelSize / referencePixels);
    layOut(text,
           [&](QTextLayout& layout, double y, double, double) { layout.draw(&painter, QPointF(0, y)); });
    painter.restore();
}

QSizeF MarkText::measuredSize() const {
    return measure(text_.isEmpty() ? QStringLiteral("M") : text_, pixelSize_);
}

void MarkText::draw(QPainter& painter) const {
    if (text_.isEmpty()) return;
    const QSizeF size = measuredSize();
    const QRectF box(point_, QSizeF(std::ceil(size.width()), std::ceil(size.height())));
    const auto paint = [&](QPainter& p) {
        p.setPen(color_);
        drawLines(p, text_, pixelSize_, point_);
    };
    if (shadow_)
        paintWithShadow(painter, box, Shadow{shadow_->color, shadow_->blur, QPointF()}, paint);
    else
        paint(painter);
}

}  // namespace stashwell
