#pragma once
// A screen of one colour, or of whatever picture a test gives it.
#include <QColor>

#include "platform/ScreenGrabber.h"

namespace stashwell {

class FakeScreenGrabber final : public ScreenGrabber {
public:
    FakeScreenGrabber() { screen.image.fill(QColor(0x33, 0x80, 0xff)); }

    Result<ScreenGrab> grab() override {
        ++grabs;
        if (fails) return PlatformError{QStringLiteral("the display gave no picture")};
        return screen;
    }

    ScreenGrab screen{QImage(64, 48, QImage::Format_RGB32), QRect(0, 0, 64, 48)};
    bool fails = false;
    int grabs = 0;
};

}  // namespace stashwell
