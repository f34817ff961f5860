#include "markup/Mark.h"

namespace stashwell {

Mark Mark::offsetBy(double dx, double dy) const {
    Mark moved = *this;
    moved.rect.translate(dx, dy);
    moved.start += QPointF(dx, dy);
    moved.end += QPointF(dx, dy);
    return moved;
}

}  // namespace stashwell
