#pragma once
// Wrapped text centred in a column, at most a given width, that always gets
// the height its lines need. Added to a column without an alignment, it
// takes the column's whole width up to its maximum, centred; the column asks
// its height at the column's width, and this label answers for the width it
// will really have, so no line is cut.
#include <QLabel>

namespace stashwell {

class CentredText : public QLabel {
    Q_OBJECT

public:
    CentredText(const QFont& font, int maxWidth, QWidget* parent);

    int heightForWidth(int width) const override;
};

}  // namespace stashwell
