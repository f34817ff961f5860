#pragma once
// Draws one mark by the rules of its kind on a painter whose user space is
// image pixels, y downward. Blur marks are drawn with the screenshot by the
// document drawing, not here.
#include <QList>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace stashwell {

struct Mark;
class MarkShadowCache;

// Draws `mark` with the document's `unit`; leaves the painter as it found it.
// With `shadows` its shadow is taken from (and kept in) that cache.
void drawMark(QPainter& painter, const Mark& mark, double unit, MarkShadowCache* shadows = nullptr);

// The path of a highlighter stroke through two or more points: quadratic
// curves through the midpoints of neighbouring points, a straight line to
// the last.
QPainterPath highlightPath(const QList<QPointF>& points);

}  // namespace stashwell
