#include "platform/linux/X11ScreenGrabber.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace stashwell {
namespace {

TEST(X11ScreenGrabberTest, ThePictureShowsWhatIsOnTheScreenWhereItIs) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    // A window of one colour, placed by hand (no window manager moves it).
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x123456;
    const Window window =
        XCreateWindow(display, DefaultRootWindow(display), 300, 200, 40, 30, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, window);
    XSync(display, False);

    X11ScreenGrabber grabber;
    const Result<ScreenGrab> grab = grabber.grab();
    ASSERT_TRUE(grab.ok()) << grab.error().reason.toStdString();
    EXPECT_EQ(grab->image.size(), QSize(DisplayWidth(display, 0), DisplayHeight(display, 0)));
    EXPECT_EQ(grab->geometry, QRect(QPoint(0, 0), grab->image.size()));
    EXPECT_EQ(grab->image.pixelColor(300, 200), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(grab->image.pixelColor(339, 229), QColor(0x12, 0x34, 0x56));
    EXPECT_NE(grab->image.pixelColor(340, 230), QColor(0x12, 0x34, 0x56));

    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

}  // namespace
}  // namespace stashwell
