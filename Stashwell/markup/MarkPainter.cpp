#include "markup/MarkPainter.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "markup/Mark.h"
#include "markup/MarkShadowCache.h"
#include "markup/MarkText.h"
#include "markup/ShadowLayer.h"

namespace stashwell {

namespace {

// The shadow of arrows, boxes and badges: a bitmap's base space has y
// upward, so the shadow's offset lifts it.
Shadow markShadow(double unit) {
    return Shadow{QColor::fromRgbF(0, 0, 0, 0.28f), 1.4 * unit, QPointF(0, -0.4 * unit)};
}

// Paints what `paint` draws within `bounds` over its shadow, reusing the
// layers `shadows` kept for the mark when there is a cache.
void paintShadowed(QPainter& painter, const Mark& mark, double unit, MarkShadowCache* shadows,
                   const QRectF& bounds, const std::function<void(QPainter&)>& paint) {
    if (!shadows) {
        paintWithShadow(painter, bounds, markShadow(unit), paint);
        return;
    }
    const ShadowTarget target = ShadowTarget::of(painter);
    drawShadowedLayers(painter, shadows->layers(mark, unit, target, [&] {
        return renderWithShadow(target, bounds, markShadow(unit), paint);
    }));
}

QPen roundPen(const QColor& color, double width, Qt::PenJoinStyle join = Qt::RoundJoin) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, join);
}

void drawArrow(QPainter& painter, const Mark& mark, double unit, MarkShadowCache* shadows) {
    const double w = unit * MarkMetrics::lineWidth(mark.size);
    const QPointF start = mark.start, end = mark.end;
    const double length = QLineF(start, end).length();
    if (length <= 1) return;
    const double a = std::atan2(end.y() - start.y(), end.x() - start.x());
    const double head = std::min(0.7 * length, std::max(4.2 * w, 5 * unit));
    const double wing = std::numbers::pi / 6.2;
    const QPointF p1 = end - head * QPointF(std::cos(a - wing), std::sin(a - wing));
    const QPointF p2 = end - head * QPointF(std::cos(a + wing), std::sin(a + wing));
    const QPointF shaftEnd = end - 0.75 * head * QPointF(std::cos(a), std::sin(a));
    const QColor color = markupColorValue(mark.color);
    const QRectF area = mark.bounds(unit);
    paintShadowed(painter, mark, unit, shadows, area, [&](QPainter& p) {
        p.setPen(roundPen(color, w));
        p.drawLine(start, shaftEnd);
        QPainterPath headPath;
        headPath.moveTo(end);
        headPath.lineTo(p1);
        headPath.lineTo(p2);
        headPath.closeSubpath();
        p.setPen(roundPen(color, 0.6 * w));
        p.setBrush(color);
        p.drawPath(headPath);
    });
}

void drawBox(QPainter& painter, const Mark& mark, double unit, MarkShadowCache* shadows) {
    const double w = unit * MarkMetrics::lineWidth(mark.size);
    const QRectF r = mark.rect.normalized();
    const double rx = std::min(r.width() / 2, 1.6 * w);
    const double ry = std::min(r.height() / 2, 1.6 * w);
    const QColor color = markupColorValue(mark.color);
    paintShadowed(painter, mark, unit, shadows, r.adjusted(-w, -w, w, w), [&](QPainter& p) {
        p.setPen(QPen(color, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, rx, ry);
    });
}

void drawHighlight(QPainter& painter, const Mark& mark, double unit) {
    if (mark.points.size() < 2) return;
    QColor color = markupColorValue(mark.color);
    color.setAlphaF(0.42f);
    if (mark.color != MarkupColor::white) painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.setPen(roundPen(color, unit * MarkMetrics::highlighterWidth(mark.size)));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(highlightPath(mark.points));
}

void drawNumber(QPainter& painter, const Mark& mark, double unit, MarkShadowCache* shadows) {
    const double r = unit * MarkMetrics::badgeRadius(mark.size);
    const QPointF c = mark.point;
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const QColor color = markupColorValue(mark.color);
    paintShadowed(painter, mark, unit, shadows, circle, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(circle);
    });
    const double ringWidth = std::max(0.12 * r, 1.0);
    QColor ring = Qt::white;
    ring.setAlphaF(mark.color == MarkupColor::white ? 0.0f : 0.9f);
    painter.setPen(QPen(ring, ringWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle.adjusted(0.06 * r, 0.06 * r, -0.06 * r, -0.06 * r));

    const QString digits = QString::number(mark.number);
    const double pixelSize = 1.15 * r;
    const QSizeF size = MarkText::measure(digits, pixelSize);
    painter.setPen(markupColorIsLight(mark.color) ? QColor(Qt::black) : QColor(Qt::white));
    MarkText::drawLines(painter, digits, pixelSize, c - QPointF(size.width() / 2, size.height() / 2));
}

}  // namespace

void drawMark(QPainter& painter, const Mark& mark, double unit, MarkShadowCache* shadows) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (mark.kind) {
        case Mark::Kind::arrow:
            drawArrow(painter, mark, unit, shadows);
            break;
        case Mark::Kind::box:
            drawBox(painter, mark, unit, shadows);
            break;
        case Mark::Kind::blur:
            break;  // drawn with the screenshot
        case Mark::Kind::highlight:
            drawHighlight(painter, mark, unit);
            break;
        case Mark::Kind::text:
            MarkText(mark, unit).draw(painter);
            break;
        case Mark::Kind::number:
            drawNumber(painter, mark, unit, shadows);
            break;
    }
    painter.restore();
}

QPainterPath highlightPath(const QList<QPointF>& points) {
    QPainterPath path;
    if (points.size() < 2) return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i + 1 < points.size(); ++i) path.quadTo(points[i], (points[i] + points[i + 1]) / 2);
    path.lineTo(points.last());
    return path;
}

}  // namespace stashwell
