#pragma once
// One mark of a markup document, with its geometry: the rectangle it covers
// when drawn, its resize handles and a copy moved by a distance. All
// geometry is in image pixels with the origin at the top left and y growing
// downward; rectangles are kept as they were dragged (their width or height
// may be negative) and standardised where geometry needs it.
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <utility>

#include "markup/MarkupTool.h"

namespace stashwell {

// The lengths a mark's size selects, as multiples of the document's unit.
struct MarkMetrics {
    static double lineWidth(MarkSize size);         // arrows and boxes
    static double highlighterWidth(MarkSize size);  // highlighter strokes
    static double badgeRadius(MarkSize size);       // step badges
    static double fontSize(MarkSize size);          // text labels
};

// A resize handle of a selected mark: a corner of a box or blur (0 top left,
// 1 top right, 2 bottom right, 3 bottom left of its standardised rectangle),
// or the tail (start) or tip (end) of an arrow.
struct MarkHandle {
    enum class Type { corner, start, end };
    Type type = Type::corner;
    int corner = 0;

    static MarkHandle atCorner(int index) { return {Type::corner, index}; }
    static MarkHandle atStart() { return {Type::start, 0}; }
    static MarkHandle atEnd() { return {Type::end, 0}; }
    bool operator==(const MarkHandle&) const = default;
};

struct Mark {
    enum class Kind { arrow, box, blur, highlight, text, number };

    QString id;
    Kind kind = Kind::box;
    MarkupColor color = MarkupColor::red;
    MarkSize size = MarkSize::medium;
    // The geometry of the kind; the fields another kind does not use stay
    // at their defaults, so two marks compare equal only with equal kinds.
    QPointF start;          // arrow: the tail
    QPointF end;            // arrow: the tip, where the head is drawn
    QRectF rect;            // box, blur: the rectangle as dragged
    QList<QPointF> points;  // highlight: the stroke in the order drawn
    QPointF point;          // text: top-left corner of its box; number: centre of the badge
    QString text;           // text: one or more lines
    int number = 0;         // number: the step shown

    // A mark of each kind, without an id, red and medium.
    static Mark arrow(QPointF from, QPointF to);
    static Mark box(const QRectF& rect);
    static Mark blur(const QRectF& rect);
    static Mark highlight(QList<QPointF> points);
    static Mark label(QPointF topLeft, QString text);
    static Mark step(QPointF centre, int number);

    // The same kind with other geometry, for the canvas's drags: the id,
    // colour, size, text and number stay.
    Mark withArrow(QPointF from, QPointF to) const;
    Mark withRect(const QRectF& rect) const;

    // A copy with all its geometry moved by (dx, dy).
    Mark offsetBy(double dx, double dy) const;
    // The rectangle the mark covers when drawn with `unit`.
    QRectF bounds(double unit) const;
    // The resize handles with their points: an arrow's start and end, the
    // four corners of a box or blur; none for the other kinds.
    QList<std::pair<MarkHandle, QPointF>> handles() const;

    bool operator==(const Mark&) const = default;
};

// `rect` after dragging its corner `corner` to `point`: the rectangle spanned
// by the point and the opposite corner, standardised (a drag past the
// opposite side flips it).
QRectF resizedRect(const QRectF& rect, int corner, QPointF point);

// The point of the segment from `a` to `b` nearest to `p`.
QPointF nearestPointOnSegment(QPointF p, QPointF a, QPointF b);

}  // namespace stashwell
