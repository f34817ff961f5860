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

// Draws `mark` with the document's `unit`; leaves the painter as it found it.
void drawMark(QPainter& painter, const Mark& mark, double unit);

// The path of a highlighter stroke through two or more points: quadratic
// curves through the midpoints of neighbouring points, a straight line to
// the last.
QPainterPath highlightPath(const QList<QPointF>& points);

}  // namespace stashwell
