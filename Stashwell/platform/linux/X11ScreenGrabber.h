#pragma once
// The screens as the X server shows them: the root window, which spans every
// monitor, read with XGetImage on a connection of our own.
#include "platform/ScreenGrabber.h"

#include <memory>

namespace stashwell {

class X11Display;

class X11ScreenGrabber final : public ScreenGrabber {
public:
    X11ScreenGrabber();
    ~X11ScreenGrabber() override;

    Result<ScreenGrab> grab() override;

private:
    std::shared_ptr<X11Display> display_;
};

}  // namespace stashwell
