#pragma once
// The small display that shows a picked colour.
// Stand-in of the capture subsystem: holds only what the shell needs for now
// (it remembers the colour; nothing is drawn yet).
#include <optional>

#include "MarrowdeckCore/TextTools/ColorValue.h"

namespace stashwell {

class ColorHUD {
public:
    void show(const marrowdeck::ColorValue& color) { lastShown = color; }
    std::optional<marrowdeck::ColorValue> lastShown;
};

}  // namespace stashwell
