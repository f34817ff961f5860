#pragma once
// A picture of everything on the screens at one moment, for picking a
// colour from it.
#include <QImage>
#include <QRect>

#include "platform/Result.h"

namespace stashwell {

struct ScreenGrab {
    // The whole desktop, every screen in its place, in device pixels.
    QImage image;
    // Where the picture lies, in the toolkit's (logical) coordinates.
    QRect geometry;
};

class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;

    // Fails when the display gives no picture (no display, a visual we
    // cannot read).
    virtual Result<ScreenGrab> grab() = 0;
};

}  // namespace stashwell
