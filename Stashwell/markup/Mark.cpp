#include "markup/Mark.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

#include "markup/MarkText.h"

namespace stashwell {

namespace {

double bySize(MarkSize size, double small, double medium, double large) {
    switch (size) {
        case MarkSize::small:
            return small;
        case MarkSize::medium:
            return medium;
        case MarkSize::large:
            return large;
    }
    return medium;
}

QRectF grown(const QRectF& rect, double by) { return rect.adjusted(-by, -by, by, by); }

}  // namespace

double MarkMetrics::lineWidth(MarkSize size) { return bySize(size, 1.2, 2.0, 3.2); }
double MarkMetrics::highlighterWidth(MarkSize size) { return bySize(size, 6, 9, 13); }
double MarkMetrics::badgeRadius(MarkSize size) { return bySize(size, 4.5, 6, 8); }
double MarkMetrics::fontSize(MarkSize size) { return bySize(size, 7, 10, 14); }

Mark Mark::arrow(QPointF from, QPointF to) {
    Mark mark;
    mark.kind = Kind::arrow;
    mark.start = from;
    mark.end = to;
    return mark;
}

Mark Mark::box(const QRectF& rect) {
    Mark mark;
    mark.kind = Kind::box;
    mark.rect = rect;
    return mark;
}

Mark Mark::blur(const QRectF& rect) {
    Mark mark;
    mark.kind = Kind::blur;
    mark.rect = rect;
    return mark;
}

Mark Mark::highlight(QList<QPointF> points) {
    Mark mark;
    mark.kind = Kind::highlight;
    mark.points = std::move(points);
    return mark;
}

Mark Mark::label(QPointF topLeft, QString text) {
    Mark mark;
    mark.kind = Kind::text;
    mark.point = topLeft;
    mark.text = std::move(text);
    return mark;
}

Mark Mark::step(QPointF centre, int number) {
    Mark mark;
    mark.kind = Kind::number;
    mark.point = centre;
    mark.number = number;
    return mark;
}

Mark Mark::withArrow(QPointF from, QPointF to) const {
    Mark changed = *this;
    changed.start = from;
    changed.end = to;
    return changed;
}

Mark Mark::withRect(const QRectF& newRect) const {
    Mark changed = *this;
    changed.rect = newRect;
    return changed;
}

Mark Mark::offsetBy(double dx, double dy) const {
    const QPointF by(dx, dy);
    Mark moved = *this;
    moved.start += by;
    moved.end += by;
    moved.rect.translate(by);
    for (QPointF& p : moved.points) p += by;
    moved.point += by;
    return moved;
}

QRectF Mark::bounds(double unit) const {
    switch (kind) {
        case Kind::arrow: {
            const QRectF spanned(QPointF(std::min(start.x(), end.x()), std::min(start.y(), end.y())),
                                 QPointF(std::max(start.x(), end.x()), std::max(start.y(), end.y())));
            return grown(spanned, 3 * unit * MarkMetrics::lineWidth(size));
        }
        case Kind::box:
        case Kind::blur:
            return rect.normalized();
        case Kind::highlight: {
            if (points.isEmpty()) return {};
            double minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
            for (const QPointF& p : points) {
                minX = std::min(minX, p.x());
                maxX = std::max(maxX, p.x());
                minY = std::min(minY, p.y());
                maxY = std::max(maxY, p.y());
            }
            return grown(QRectF(QPointF(minX, minY), QPointF(maxX, maxY)),
                         unit * MarkMetrics::highlighterWidth(size) / 2);
        }
        case Kind::text: {
            const QSizeF measured = MarkText(*this, unit).measuredSize();
            return QRectF(point, QSizeF(std::ceil(measured.width()), std::ceil(measured.height())));
        }
        case Kind::number: {
            const double half = unit * MarkMetrics::badgeRadius(size);
            return QRectF(point.x() - half, point.y() - half, 2 * half, 2 * half);
        }
    }
    return {};
}

QList<std::pair<MarkHandle, QPointF>> Mark::handles() const {
    switch (kind) {
        case Kind::arrow:
            return {{MarkHandle::atStart(), start}, {MarkHandle::atEnd(), end}};
        case Kind::box:
        case Kind::blur: {
            const QRectF r = rect.normalized();
            return {{MarkHandle::atCorner(0), r.topLeft()},
                    {MarkHandle::atCorner(1), r.topRight()},
                    {MarkHandle::atCorner(2), r.bottomRight()},
                    {MarkHandle::atCorner(3), r.bottomLeft()}};
        }
        case Kind::highlight:
        case Kind::text:
        case Kind::number:
            return {};
    }
    return {};
}

QRectF resizedRect(const QRectF& rect, int corner, QPointF point) {
    const QRectF r = rect.normalized();
    QPointF fixed;
    switch (corner) {
        case 0:
            fixed = r.bottomRight();
            break;
        case 1:
            fixed = r.bottomLeft();
            break;
        case 2:
            fixed = r.topLeft();
            break;
        default:
            fixed = r.topRight();
            break;
    }
    return QRectF(QPointF(std::min(fixed.x(), point.x()), std::min(fixed.y(), point.y())),
                  QPointF(std::max(fixed.x(), point.x()), std::max(fixed.y(), point.y())));
}

QPointF nearestPointOnSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double lengthSquared = QPointF::dotProduct(d, d);
    if (lengthSquared == 0) return a;
    const double t = std::clamp(QPointF::dotProduct(p - a, d) / lengthSquared, 0.0, 1.0);
    return a + t * d;
}

}  // namespace stashwell
