#include "views/kit/ItemTintColor.h"

#include "views/kit/Theme.h"

namespace stashwell {

QColor itemTintColor(ItemTint tint, const Theme& theme) {
    switch (tint) {
        case ItemTint::teal:
            return theme.teal();
        case ItemTint::pink:
            return theme.pink();
        case ItemTint::blue:
            return theme.blue();
        case ItemTint::green:
            return theme.green();
        case ItemTint::orange:
            return theme.orange();
        case ItemTint::purple:
            return theme.purple();
        case ItemTint::gray:
            return theme.gray();
    }
    return theme.gray();
}

}  // namespace stashwell
