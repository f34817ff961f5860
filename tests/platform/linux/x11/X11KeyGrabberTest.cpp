#include "platform/OwnKeyEvents.h"
#include "platform/linux/X11KeyGrabber.h"
#include "platform/linux/XTestKeySynthesizer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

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
    ASSERT_TRUE(released.wait(5000));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).at(0).value<QKeyCombination>(), ctrlAltK);

    // The same key without its modifiers is not ours.
    ASSERT_TRUE(keys.post(QKeyCombination(Qt::ControlModifier, Qt::Key_K)));
    ASSERT_TRUE(keys.post(ctrlAltK));
    ASSERT_TRUE(released.wait(5000));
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
        EXPECT_TRUE(released.wait(5000)) << locks.size();
        for (Qt::Key lock : locks) ASSERT_TRUE(keys.post(QKeyCombination(lock)));  // and off again
    }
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
