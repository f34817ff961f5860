#pragma once
// Wrapped text centred in a column at no more than a given width, that
// always gets the height its lines need. A column asks a wrapped label for
// its height at the width the column gives it: centred by an alignment, the
// label is then narrower than that width and its extra lines are cut. In a
// row of its own between two stretches, it takes the row's width up to its
// maximum and the row asks its height at that width.
#include <QFont>

class QBoxLayout;
class QLabel;
class QWidget;

namespace stashwell {

// A plain-text label that wraps, its lines centred.
QLabel* centredText(const QFont& font, int maxWidth, QWidget* parent);
// Adds the label to the column in a row of its own, centred.
void addCentredRow(QBoxLayout& column, QLabel* text);

}  // namespace stashwell
