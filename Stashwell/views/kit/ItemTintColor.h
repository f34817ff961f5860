#pragma once
// The shared colour that an item's kind is drawn in.
#include <QColor>

#include "palette/ItemInfo.h"

namespace stashwell {

class Theme;

QColor itemTintColor(ItemTint tint, const Theme& theme);

}  // namespace stashwell
