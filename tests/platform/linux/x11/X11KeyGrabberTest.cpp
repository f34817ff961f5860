#include "platform/OwnKeyEvents.h"
#include "platform/linux/X11KeyGrabber.h"
#include "platform/linux/XTestKeySynthesizer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

const QKeyCombination ctrlAltK(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K);

TEST(X11KeyGrabberTest, AGrabbedCombinationTypedAnywhereIsPressedThenReleasedOnce) {
    X11KeyGrabber grabber;
    XTestKeySynthesizer keys;
    ASSERT_TRUE(grabber.grab(ctrlAltK));
    QSignalSpy pressed(&grabber, &KeyGrabber::pressed);
    QSignalSpy released(&grabber, &KeyGrabber::released);

    ASSERT_TRUE(keys.post(ctrlAltK));
    ASSERT_TRUE(released.wait(testsupport::promptDeadlineMs));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).at(0).value<QKeyCombination>(), ctrlAltK);

    // The same key without its modifiers is not ours.
    ASSERT_TRUE(keys.post(QKeyCombination(Qt::ControlModifier, Qt::Key_K)));
    ASSERT_TRUE(keys.post(ctrlAltK));
    ASSERT_TRUE(released.wait(testsupport::promptDeadlineMs));
    EXPECT_EQ(pressed.count(), 2);
}

TEST(X11KeyGrabberTest, LockKeysDoNotStopAShortcut) {
    X11KeyGrabber grabber;
    XTestKeySynthesizer keys;
    ASSERT_TRUE(grabber.grab(ctrlAltK));
    QSignalSpy released(&grabber, &KeyGrabber::released);
    for (const QList<Qt::Key>& locks : {QList<Qt::Key>{Qt::Key_CapsLock}, QList<Qt::Key>{Qt::Key_NumLock},
                                        QList<Qt::Key>{Qt::Key_CapsLock, Qt::Key_NumLock}}) {
        for (Qt::Key lock : locks) ASSERT_TRUE(keys.post(QKeyCombination(lock)));  // turns the lock on
        ASSERT_TRUE(keys.post(ctrlAltK));
        EXPECT_TRUE(released.wait(testsupport::promptDeadlineMs)) << locks.size();
        for (Qt::Key lock : locks) ASSERT_TRUE(keys.post(QKeyCombination(lock)));  // and off again
    }
}

// Moves the key symbol k to another key position for the test's duration,
// as a layout switch would.
struct MovedKey {
    Display* display = XOpenDisplay(nullptr);
    KeyCode from = 0, to = 0;
    KeySym saved[8] = {};
    int width = 0;
    MovedKey() {
        from = XKeysymToKeycode(display, XK_k);
        int minimum = 0, maximum = 0;
        XDisplayKeycodes(display, &minimum, &maximum);
        for (int code = maximum; code >= minimum && to == 0; --code) {
            int perCode = 0;
            KeySym* syms = XGetKeyboardMapping(display, KeyCode(code), 1, &perCode);
            bool empty = true;
            for (int i = 0; i < perCode; ++i) empty = empty && syms[i] == NoSymbol;
            XFree(syms);
            if (empty) to = KeyCode(code);
        }
        KeySym* current = XGetKeyboardMapping(display, from, 1, &width);
        std::copy(current, current + std::min(width, 8), saved);
        XFree(current);
        KeySym none[8] = {};
        XChangeKeyboardMapping(display, from, width, none, 1);
        XChangeKeyboardMapping(display, to, width, saved, 1);
        XSync(display, False);
    }
    ~MovedKey() {
        KeySym none[8] = {};
        XChangeKeyboardMapping(display, to, width, none, 1);
        XChangeKeyboardMapping(display, from, width, saved, 1);
        XCloseDisplay(display);
    }
};

TEST(X11KeyGrabberTest, AfterALayoutChangeTheShortcutFollowsItsKey) {
    X11KeyGrabber grabber;
    XTestKeySynthesizer keys;
    ASSERT_TRUE(grabber.grab(ctrlAltK));
    QSignalSpy released(&grabber, &KeyGrabber::released);
    unsigned int home = 0;
    {
        MovedKey moved;
        ASSERT_NE(moved.to, 0);
        home = moved.from;
        ASSERT_TRUE(QTest::qWaitFor([&] { return grabber.grabbedKeyCode(ctrlAltK) == moved.to; },
                                    testsupport::promptDeadlineMs));
        EXPECT_EQ(keys.keyCode(QChar('k')), moved.to);
        ASSERT_TRUE(keys.post(ctrlAltK));
        EXPECT_TRUE(released.wait(testsupport::promptDeadlineMs));
    }
    // The layout comes back, and the grab with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grabber.grabbedKeyCode(ctrlAltK) == home; },
                                testsupport::promptDeadlineMs));
}

TEST(X11KeyGrabberTest, ACombinationHeldByAnotherClientCannotBeGrabbedUntilReleased) {
    X11KeyGrabber first, second;
    ASSERT_TRUE(first.grab(ctrlAltK));
    EXPECT_FALSE(second.grab(ctrlAltK));
    EXPECT_FALSE(first.grab(ctrlAltK)) << "already held";
    first.ungrab(ctrlAltK);
    EXPECT_TRUE(second.grab(ctrlAltK));
}

TEST(X11KeyGrabberTest, KeysXCannotNameAreRefused) {
    X11KeyGrabber grabber;
    EXPECT_FALSE(grabber.grab(QKeyCombination(Qt::ControlModifier, Qt::Key_LaunchMail)));
}

TEST(XTestKeySynthesizerTest, SentEventsAreNotedAsOurOwn) {
    XTestKeySynthesizer keys;
    const auto v = keys.keyCode(QChar('v'));
    const auto control = keys.keyCode(QChar());  // NUL types nothing
    ASSERT_TRUE(v);
    EXPECT_FALSE(control);
    ASSERT_TRUE(keys.post(pasteCombination(false)));
    EXPECT_TRUE(keys.ownEvents().consume(*v, true));
    EXPECT_TRUE(keys.ownEvents().consume(*v, false));
    EXPECT_FALSE(keys.ownEvents().consume(*v, false));
    EXPECT_FALSE(keys.post(QKeyCombination(Qt::Key_LaunchMail)));
}

}  // namespace
}  // namespace stashwell
