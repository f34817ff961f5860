#pragma once
// A reading of a shown window's pixels that finds what a person cannot
// read, in whatever appearance it is drawn: each text of a label or of an
// enabled control, each item of a menu or of a list that drops down, set
// against what lies behind it, and each check box's or radio button's mark
// against the surface around it. WCAG 2 asks 4.5:1 of text, 3:1 of large
// text and of a control's marks; a disabled control asks nothing.
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QImage;
class QWidget;

namespace layoutcheck {

struct ContrastFault {
    QString widget;   // as describe() names it
    QString details;  // the ratio read, the one wanted, the colours and where
};

QList<ContrastFault> auditContrast(const QWidget& window);

// The ink of what is drawn in `area` of a picture, and the ground it is
// drawn on: the colour most of `groundArea` shows (outside `area`, unless
// the two are one), and of the colours in `area` the one that stands out
// most from it, past a few stray pixels. Anti-aliased edges lie between the
// two and never count as ink. No ink reads as the ground itself.
struct InkOnGround {
    QColor ink;
    QColor ground;
    double ratio;
};
InkOnGround readContrast(const QImage& shown, const QRect& area, const QRect& groundArea);

}  // namespace layoutcheck
