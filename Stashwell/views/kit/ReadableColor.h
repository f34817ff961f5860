#pragma once
// Colours as text: how well one stands out from another, as WCAG 2
// measures it (1, the same, to 21, black on white; text wants 4.5), and a
// colour of the person's own (a list's) made to read as text.
#include <QColor>

namespace stashwell {

// Of two opaque colours.
double contrastRatio(const QColor& a, const QColor& b);

// `color`, darkened on a light ground or lightened on a dark one just
// enough to stand out from `ground` by `ratio`.
QColor readableOn(const QColor& color, const QColor& ground, double ratio = 4.5);

}  // namespace stashwell
