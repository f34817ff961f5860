#pragma once
// The look of a crop being chosen: everything outside the kept rectangle
// dimmed, and a white edge around it. Drawn by the canvas while cropping and
// by the guide's crop tile.
#include <QRectF>

class QPainter;

namespace stashwell {

void paintCropShade(QPainter& painter, const QRectF& whole, const QRectF& kept, double edgeWidth);

}  // namespace stashwell
