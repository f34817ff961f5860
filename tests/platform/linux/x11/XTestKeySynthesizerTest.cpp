#include "platform/linux/XTestKeySynthesizer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

// The user's hands on the keyboard, on a connection of their own.
struct User {
    Display* display = XOpenDisplay(nullptr);
    ~User() {
        release(XK_Control_L);
        XCloseDisplay(display);
    }
    KeyCode code(KeySym sym) const { return XKeysymToKeycode(display, sym); }
    void hold(KeySym sym) {
        XTestFakeKeyEvent(display, code(sym), True, CurrentTime);
        XSync(display, False);
    }
    void release(KeySym sym) {
        if (!isDown(sym)) return;
        XTestFakeKeyEvent(display, code(sym), False, CurrentTime);
        XSync(display, False);
    }
    bool isDown(KeySym sym) const {
        char keys[32];
        XQueryKeymap(display, keys);
        const KeyCode c = code(sym);
        return keys[c / 8] & (1 << (c % 8));
    }
};

struct XTestKeysIntoAFieldTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(user.display);
        field.show();
        field.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&field, testsupport::promptDeadlineMs));
        field.setFocus();
        QApplication::clipboard()->setText("pasted");
    }
    bool fieldReads(const QString& text) {
        return QTest::qWaitFor([&] { return field.text() == text; }, testsupport::promptDeadlineMs);
    }

    User user;
    QLineEdit field;
    XTestKeySynthesizer keys;
};

TEST_F(XTestKeysIntoAFieldTest, PasteKeysReachTheFocusedField) {
    ASSERT_TRUE(keys.post(QKeyCombination(Qt::ControlModifier, Qt::Key_V)));
    EXPECT_TRUE(fieldReads("pasted"));
    EXPECT_FALSE(user.isDown(XK_Control_L));               // pressed for the paste only
    EXPECT_FALSE(keys.postKeyCode(3, Qt::NoModifier, 1));  // no such key
}

TEST_F(XTestKeysIntoAFieldTest, KeysGoOutWithExactlyTheirModifiersWhileTheUserHoldsOthers) {
    field.setText("one two three");
    field.end(false);
    user.hold(XK_Control_L);  // as after the Ctrl+Z that asked for an undo

    // Plain BackSpace: with Control still down each press would take a word.
    const auto backspace = keys.keyCode(QChar(u'\b'));
    ASSERT_TRUE(backspace);
    ASSERT_TRUE(keys.postKeyCode(*backspace, Qt::NoModifier, 3));
    EXPECT_TRUE(fieldReads("one two th"));
    EXPECT_TRUE(user.isDown(XK_Control_L));  // the user's key is down again

    // Control held already is used as it is, and left down.
    ASSERT_TRUE(keys.post(QKeyCombination(Qt::ControlModifier, Qt::Key_V)));
    EXPECT_TRUE(fieldReads("one two thpasted"));
    EXPECT_TRUE(user.isDown(XK_Control_L));
    user.release(XK_Control_L);
}

}  // namespace
}  // namespace stashwell
