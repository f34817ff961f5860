#pragma once
// The application's accent colour, the blue of its icon.
#include <QColor>

namespace stashwell {

inline QColor accentColor() { return QColor(0x3b, 0x5b, 0xdb); }

}  // namespace stashwell
