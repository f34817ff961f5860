// The colour sampler on a real X server: it takes keyboard and pointer
// outright, so that Escape cancels whatever window had the focus; when
// another program holds the keyboard it cannot, and the pick is cancelled
// at once, with a beep, instead of leaving a sampler that no key reaches.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "app/ColorPicker.h"
#include "platform/linux/QtClock.h"
#include "platform/linux/X11ScreenGrabber.h"
#include "support/qt/LogCapture.h"
#include "support/qt/TestDeadline.h"
#include "views/color/ColorHUD.h"

namespace stashwell {
namespace {

using testsupport::promptDeadlineMs;

struct ColorSamplerGrabTest : ::testing::Test {
    ~ColorSamplerGrabTest() override { XCloseDisplay(other); }
    testsupport::LogCapture log;
    QtClock clock;
    X11ScreenGrabber screens;
    ColorPicker picker{screens, clock, std::make_unique<ColorHUD>(clock)};
    QSignalSpy picked{&picker, &ColorPicker::picked};
    Display* other = XOpenDisplay(nullptr);  // another program, and the user's keyboard
};

TEST_F(ColorSamplerGrabTest, EscapeCancelsWhateverHadTheFocus) {
    picker.pick();
    ASSERT_TRUE(picker.hasSampler());
    QTest::qWait(50);
    ASSERT_TRUE(picker.hasSampler()) << "the sampler holds keyboard and pointer";
    const KeyCode escape = XKeysymToKeycode(other, XK_Escape);
    XTestFakeKeyEvent(other, escape, True, CurrentTime);
    XTestFakeKeyEvent(other, escape, False, CurrentTime);
    XFlush(other);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picker.hasSampler(); }, promptDeadlineMs));
    EXPECT_EQ(picked.count(), 0);
}

TEST_F(ColorSamplerGrabTest, WithTheKeyboardHeldByAnotherProgramThePickIsCancelled) {
    const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(other, window);
    XSync(other, False);
    ASSERT_EQ(XGrabKeyboard(other, window, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    XSync(other, False);
    picker.pick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picker.hasSampler(); }, promptDeadlineMs));
    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(log.count("[color] warning: couldn't take the keyboard and pointer to pick a color: another "
                        "program holds them"),
              1);
    XUngrabKeyboard(other, CurrentTime);
    XSync(other, False);
}

}  // namespace
}  // namespace stashwell
