#pragma once
// One mark of a markup document, in image pixels with the origin at the top
// left.
// Stand-in of the markup subsystem: a mark is a rectangle (or the two ends
// of an arrow) with a colour and an optional text.
#include <QPointF>
#include <QRectF>
#include <QString>

#include "markup/MarkupTool.h"

namespace stashwell {

struct Mark {
    enum class Kind { arrow, box, text, number, blur, highlight };

    QString id;
    Kind kind = Kind::box;
    MarkupColor color = MarkupColor::red;
    QRectF rect;
    QPointF start;
    QPointF end;
    QString text;

    // A copy moved by (dx, dy) image pixels: every point and rectangle.
    Mark offsetBy(double dx, double dy) const;

    bool operator==(const Mark&) const = default;
};

}  // namespace stashwell
