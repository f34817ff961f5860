// The X11 key tap on a real X server. The "user" types through XTest on a
// connection of its own (as xdotool does; nothing it sends is noted as ours),
// the application's own keys go through XTestKeySynthesizer, and a plain X
// window that holds the input focus shows what reached the application.
#include "platform/linux/QtClock.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/X11KeyLayout.h"
#include "platform/linux/X11KeyTap.h"
#include "platform/linux/XTestKeySynthesizer.h"
#include "services/KeyTapShared.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <signal.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

using testsupport::promptDeadlineMs;

Display* openDisplay() { return XOpenDisplay(nullptr); }

// The user at the keyboard and mouse.
struct User {
    Display* display = openDisplay();
    ~User() { XCloseDisplay(display); }
    KeyCode code(KeySym sym) const { return XKeysymToKeycode(display, sym); }
    void key(KeySym sym, bool press) {
        XTestFakeKeyEvent(display, code(sym), press ? True : False, CurrentTime);
        XFlush(display);
    }
    void tap(KeySym sym) { key(sym, true), key(sym, false); }
    void button(unsigned int button) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
        XFlush(display);
    }
};

// The application in front: a window with the input focus.
struct Target {
    struct Key {
        bool press;
        unsigned int keyCode;
        unsigned int state;
    };
    Display* display = openDisplay();
    Window window = 0;
    std::vector<Key> received;

    Target() {
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
        XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(display, window);
        for (XEvent event;;) {
            XNextEvent(display, &event);
            if (event.type == MapNotify) break;
        }
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }
    ~Target() { XCloseDisplay(display); }
    void read() {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress || event.type == KeyRelease)
                received.push_back({event.type == KeyPress, event.xkey.keycode, event.xkey.state});
        }
    }
    int count(unsigned int keyCode, bool press) {
        read();
        int n = 0;
        for (const Key& key : received) n += key.keyCode == keyCode && key.press == press;
        return n;
    }
    // The state of the key's last press, or none.
    std::optional<unsigned int> lastPressState(unsigned int keyCode) {
        read();
        std::optional<unsigned int> state;
        for (const Key& key : received)
            if (key.keyCode == keyCode && key.press) state = key.state;
        return state;
    }
    bool waitFor(unsigned int keyCode, bool press, int times = 1) {
        return QTest::qWaitFor([&] { return count(keyCode, press) >= times; }, promptDeadlineMs);
    }
};

// The gestures' side: answers held-back keys by a rule of the test's and
// records every event.
struct Receiver final : KeyTapReceiver {
    std::vector<KeyEvent> decided, observed;
    std::function<bool(const KeyEvent&)> answer = [](const KeyEvent&) { return false; };
    std::chrono::milliseconds answerAfter{0};
    bool decide(const KeyEvent& event) override {
        decided.push_back(event);
        std::this_thread::sleep_for(answerAfter);
        return answer(event);
    }
    void observe(const KeyEvent& event) override { observed.push_back(event); }
    int count(const std::vector<KeyEvent>& events, KeyEventType type, std::uint32_t code) const {
        int n = 0;
        for (const KeyEvent& event : events) n += event.type == type && event.keyCode == code;
        return n;
    }
    int decisions(KeyEventType type, std::uint32_t code) const { return count(decided, type, code); }
    int observations(KeyEventType type, std::uint32_t code) const { return count(observed, type, code); }
};

struct TapFixture : ::testing::Test {
    TapFixture() {
        keys.v = user.code(XK_v);
        keys.d = user.code(XK_d);
        keys.z = user.code(XK_z);
        keys.screenshot = user.code(XK_Print);
        rules.setKeys(keys);
    }
    ~TapFixture() override { tap.stop(); }
    void install() {
        ASSERT_TRUE(tap.install(rules, receiver));
        // Everything sent from here on meets the grabs: a marker key that
        // comes back observed shows the thread has taken them.
        sync();
    }
    // Types a key that nothing decides and waits until the receiver has
    // seen it: whatever the tap read before has reached the receiver.
    void sync() {
        const KeyCode marker = user.code(XK_F12);
        const int before = receiver.observations(KeyEventType::keyUp, marker);
        user.tap(XK_F12);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return receiver.observations(KeyEventType::keyUp, marker) > before; }, promptDeadlineMs));
    }

    QtClock clock;
    XTestKeySynthesizer synthesizer;
    X11KeyTap tap{clock, synthesizer.ownEvents()};
    KeyTapShared rules;
    KeyTapShared::Keys keys;
    Receiver receiver;
    Target target;
    User user;
};

TEST_F(TapFixture, CtrlVIsHeldBackAndSwallowedOrReplayedAsTheReceiverAnswers) {
    install();
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "swallowed" : "passed");
        receiver.answer = [swallow](const KeyEvent&) { return swallow; };
        const int releases = target.count(keys.v, false);
        user.key(XK_Control_L, true);
        user.tap(XK_v);
        user.key(XK_Control_L, false);
        // The release always reaches the window; a swallowed press never does.
        ASSERT_TRUE(target.waitFor(keys.v, false, releases + 1));
        EXPECT_EQ(target.count(keys.v, true), swallow ? 0 : 1);
        sync();
    }
    ASSERT_EQ(receiver.decisions(KeyEventType::keyDown, keys.v), 2);
    const KeyEvent& press = receiver.decided[0];
    EXPECT_EQ(press.flags, keyFlag::control);
    EXPECT_FALSE(press.autorepeat);
    EXPECT_EQ(receiver.observations(KeyEventType::keyDown, keys.v), 0) << "its raw twin is dropped";
    EXPECT_EQ(receiver.observations(KeyEventType::keyUp, keys.v), 2) << "not awaited: only seen";
    EXPECT_TRUE(target.lastPressState(keys.v).value_or(0) & ControlMask) << "replayed with its modifiers";
}

TEST_F(TapFixture, OtherKeysModifiersAndButtonsAreOnlySeenAndPassUntouched) {
    install();
    const KeyCode c = user.code(XK_c), control = user.code(XK_Control_L), shift = user.code(XK_Shift_L);
    user.key(XK_Shift_L, true);
    user.tap(XK_c);
    user.key(XK_Shift_L, false);
    user.key(XK_Control_L, true);
    user.tap(XK_c);  // Ctrl+C is not held back
    user.key(XK_Control_L, false);
    user.key(XK_Control_L, false);  // a second release of a key that is up
    user.button(1);
    user.button(4);  // a wheel step
    sync();
    EXPECT_EQ(target.count(c, true), 2);
    EXPECT_TRUE(receiver.decided.empty());
    ASSERT_EQ(receiver.observations(KeyEventType::keyDown, c), 2);
    std::vector<KeyEvent> seen;
    for (const KeyEvent& event : receiver.observed)
        if (event.keyCode != user.code(XK_F12)) seen.push_back(event);
    ASSERT_EQ(seen.size(), 9u);
    const struct {
        KeyEventType type;
        std::uint32_t code;
        KeyFlags flags;
        KeyFlags modifierKey;
    } expected[] = {
        {KeyEventType::modifiersChanged, shift, keyFlag::shift, keyFlag::shift},
        {KeyEventType::keyDown, c, keyFlag::shift, 0},
        {KeyEventType::keyUp, c, keyFlag::shift, 0},
        {KeyEventType::modifiersChanged, shift, 0, keyFlag::shift},
        {KeyEventType::modifiersChanged, control, keyFlag::control, keyFlag::control},
        {KeyEventType::keyDown, c, keyFlag::control, 0},
        {KeyEventType::keyUp, c, keyFlag::control, 0},
        {KeyEventType::modifiersChanged, control, 0, keyFlag::control},
        {KeyEventType::mouseDown, 0, 0, 0},
    };
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, expected[i].type);
        EXPECT_EQ(seen[i].keyCode, expected[i].code);
        EXPECT_EQ(seen[i].flags, expected[i].flags);
        EXPECT_EQ(seen[i].modifierKey, expected[i].modifierKey);
        EXPECT_FALSE(seen[i].autorepeat);
    }
    const auto at = tap.lastKeyDownAt();
    ASSERT_TRUE(at);
    EXPECT_LE(*at, clock.uptime());
    EXPECT_GT(*at, clock.uptime() - 60);
}

TEST_F(TapFixture, OurOwnKeysPassUnseenEvenWhileTheUserHoldsCtrl) {
    install();
    receiver.answer = [](const KeyEvent&) { return true; };
    ASSERT_TRUE(synthesizer.post(pasteCombination(false)));
    ASSERT_TRUE(target.waitFor(keys.v, false));
    EXPECT_EQ(target.count(keys.v, true), 1);

    user.key(XK_Control_L, true);
    ASSERT_TRUE(synthesizer.post(pasteCombination(false)));  // Ctrl is held: only V is sent
    ASSERT_TRUE(target.waitFor(keys.v, false, 2));
    user.key(XK_Control_L, false);
    sync();
    EXPECT_EQ(target.count(keys.v, true), 2);
    EXPECT_TRUE(target.lastPressState(keys.v).value_or(0) & ControlMask);
    EXPECT_TRUE(receiver.decided.empty());
    EXPECT_EQ(receiver.observations(KeyEventType::keyDown, keys.v), 0);
    EXPECT_EQ(receiver.observations(KeyEventType::keyUp, keys.v), 0);
    // Only the user's own Ctrl was seen: down, then up.
    EXPECT_EQ(receiver.observations(KeyEventType::modifiersChanged, user.code(XK_Control_L)), 2);
}

TEST_F(TapFixture, AnAnswerThatTakesTooLongLetsTheKeyGoOn) {
    install();
    QSignalSpy timedOut(&tap, &KeyTap::decisionTimedOut);
    receiver.answer = [](const KeyEvent&) { return true; };
    // The main thread is busy past the bound: the key reaches the window,
    // and the receiver, when it gets to it, only sees it.
    user.key(XK_Control_L, true);
    user.key(XK_v, true);
    const auto start = std::chrono::steady_clock::now();
    while (target.count(keys.v, true) == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(std::chrono::steady_clock::now() - start, X11KeyTap::decisionBound);
    user.key(XK_v, false);
    user.key(XK_Control_L, false);
    EXPECT_EQ(target.count(keys.v, true), 1);
    sync();
    EXPECT_EQ(receiver.decisions(KeyEventType::keyDown, keys.v), 0);
    EXPECT_EQ(receiver.observations(KeyEventType::keyDown, keys.v), 1);
    EXPECT_EQ(timedOut.count(), 1);

    // A decision that itself runs too long ends the same way.
    receiver.answerAfter = 2 * X11KeyTap::decisionBound + std::chrono::milliseconds(100);
    user.key(XK_Control_L, true);
    user.tap(XK_v);
    user.key(XK_Control_L, false);
    ASSERT_TRUE(target.waitFor(keys.v, true, 2));
    sync();
    EXPECT_EQ(timedOut.count(), 2);
}

TEST_F(TapFixture, AnAwaitedKeyIsHeldBackWhateverTheModifiersAndItsRepeatsAreToo) {
    install();
    receiver.answer = [](const KeyEvent& event) { return event.type == KeyEventType::keyDown; };
    // Ctrl+V went down and was swallowed; its release is awaited.
    rules.setAwaitingKeyUp({keys.v});
    tap.keysChanged();
    sync();
    user.key(XK_Control_L, true);
    user.key(XK_v, true);
    user.key(XK_Control_L, false);  // Ctrl goes up first; V stays and repeats
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const KeyEvent& event : receiver.decided)
                if (event.keyCode == keys.v && event.autorepeat && !(event.flags & keyFlag::control))
                    return true;
            return false;
        },
        promptDeadlineMs));
    user.key(XK_v, false);
    ASSERT_TRUE(target.waitFor(keys.v, false));
    sync();
    EXPECT_EQ(target.count(keys.v, true), 0) << "no repeat leaked as a typed v";
    EXPECT_EQ(receiver.decisions(KeyEventType::keyUp, keys.v), 1) << "the awaited release is decided";
    EXPECT_FALSE(receiver.decided[0].autorepeat);

    rules.setAwaitingKeyUp({});
    tap.keysChanged();
    sync();
    user.tap(XK_v);
    ASSERT_TRUE(target.waitFor(keys.v, true));
    sync();
    EXPECT_EQ(receiver.observations(KeyEventType::keyDown, keys.v), 1) << "a plain v is only seen again";
}

TEST_F(TapFixture, TheScreenshotKeyIsDecidedLateAndStaysWithTheDesktopsBinding) {
    // The desktop's screenshot binding, taken before the tap starts.
    Display* desktop = openDisplay();
    const KeyCode print = user.code(XK_Print);
    XGrabKey(desktop, print, AnyModifier, DefaultRootWindow(desktop), False, GrabModeAsync, GrabModeAsync);
    XSync(desktop, False);
    install();
    user.key(XK_Control_L, true);
    user.tap(XK_Print);
    user.key(XK_Control_L, false);
    sync();
    ASSERT_EQ(receiver.decisions(KeyEventType::keyDown, print), 1);
    EXPECT_EQ(receiver.decided[0].flags, keyFlag::control);
    int pressed = 0;
    while (XPending(desktop) > 0) {
        XEvent event;
        XNextEvent(desktop, &event);
        pressed += event.type == KeyPress && event.xkey.keycode == print;
    }
    EXPECT_EQ(pressed, 1);
    XCloseDisplay(desktop);
}

TEST_F(TapFixture, ACombinationAnotherProgramHoldsIsLeftToIt) {
    Display* other = openDisplay();
    const KeyCode d = user.code(XK_d);
    XGrabKey(other, d, ControlMask, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    QSignalSpy unavailable(&tap, &KeyTap::keysUnavailable);
    install();
    EXPECT_TRUE(QTest::qWaitFor([&] { return unavailable.count() == 1; }, promptDeadlineMs));
    receiver.answer = [](const KeyEvent&) { return true; };
    user.key(XK_Control_L, true);
    user.tap(XK_d);
    user.key(XK_Control_L, false);
    sync();
    EXPECT_EQ(receiver.decisions(KeyEventType::keyDown, d), 0);
    EXPECT_EQ(receiver.observations(KeyEventType::keyDown, d), 1);
    XCloseDisplay(other);
}

TEST_F(TapFixture, StoppingLeavesEveryKeyToTheApplication) {
    install();
    receiver.answer = [](const KeyEvent&) { return true; };
    tap.stop();
    EXPECT_FALSE(tap.isInstalled());
    user.key(XK_Control_L, true);
    user.tap(XK_v);
    user.key(XK_Control_L, false);
    ASSERT_TRUE(target.waitFor(keys.v, false));
    EXPECT_EQ(target.count(keys.v, true), 1);
    QTest::qWait(50);
    EXPECT_TRUE(receiver.decided.empty());
    // The grabs went with the tap.
    const auto other = X11Display::open();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->trapErrors([&] {
        XGrabKey(other->get(), int(keys.v), ControlMask, other->root(), False, GrabModeAsync, GrabModeAsync);
    }),
              0);
    // And it installs again.
    install();
    EXPECT_TRUE(tap.isInstalled());
}

TEST_F(TapFixture, ALayoutChangeIsReported) {
    install();
    QSignalSpy changed(&tap, &KeyTap::layoutChanged);
    Display* display = openDisplay();
    const KeyCode k = user.code(XK_k);
    int width = 0;
    KeySym* saved = XGetKeyboardMapping(display, k, 1, &width);
    XChangeKeyboardMapping(display, k, width, saved, 1);  // the same mapping, announced anew
    XSync(display, False);
    XFree(saved);
    EXPECT_TRUE(changed.wait(promptDeadlineMs));
    EXPECT_EQ(tap.keyCode(Qt::Key_Print), user.code(XK_Print));
    XCloseDisplay(display);
}

// Two layouts side by side, the second in effect, as a user of Dvorak or
// German with a US layout beside it has them. Put back to US alone after.
struct TwoLayouts {
    explicit TwoLayouts(const QString& layouts) {
        ok = QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layouts}) == 0;
        Display* display = openDisplay();
        ok = ok && XkbLockGroup(display, XkbUseCoreKbd, 1);
        XSync(display, False);
        XCloseDisplay(display);
    }
    ~TwoLayouts() {
        QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us")});
    }
    bool ok = false;
};

// What the user types is found in the layout in effect, as their fingers find it.
KeyCode typedKey(Display* display, KeySym sym) {
    return KeyCode(X11KeyLayout::keyCode(display, sym).value_or(0));
}

TEST_F(TapFixture, WithAnotherLayoutInEffectOnlyItsGestureKeysAreTakenAndEveryKeyArrivesInItsGroup) {
    const struct Case {
        const char* layouts;
        KeySym typed;
        bool decided;  // held back for the gestures (and here passed on)
    } cases[] = {
        {"us,dvorak", XK_e, false},          // the first layout's D
        {"us,dvorak", XK_semicolon, false},  // the first layout's Z
        {"us,dvorak", XK_k, false},          // the first layout's V
        {"us,dvorak", XK_v, true},
        {"us,de", XK_y, false},  // the first layout's Z
        {"us,de", XK_z, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layouts) + " Control+" + XKeysymToString(c.typed));
        TwoLayouts layouts{QString::fromLatin1(c.layouts)};
        ASSERT_TRUE(layouts.ok);
        // The gestures' keys, as the shell resolves them on a layout change.
        KeyTapShared::Keys inEffect = keys;
        inEffect.v = synthesizer.keyCode(u'v').value_or(0);
        inEffect.d = synthesizer.keyCode(u'd').value_or(0);
        inEffect.z = synthesizer.keyCode(u'z').value_or(0);
        rules.setKeys(inEffect);
        if (tap.isInstalled())
            tap.keysChanged();
        else
            install();
        sync();
        const KeyCode code = typedKey(user.display, c.typed);
        ASSERT_NE(code, 0);
        const int decidedBefore = receiver.decisions(KeyEventType::keyDown, code);
        const int pressesBefore = target.count(code, true);
        user.key(XK_Control_L, true);
        XTestFakeKeyEvent(user.display, code, True, CurrentTime);
        XTestFakeKeyEvent(user.display, code, False, CurrentTime);
        user.key(XK_Control_L, false);
        ASSERT_TRUE(target.waitFor(code, true, pressesBefore + 1));
        sync();
        EXPECT_EQ(receiver.decisions(KeyEventType::keyDown, code) - decidedBefore, c.decided ? 1 : 0);
        const unsigned int state = target.lastPressState(code).value_or(0);
        EXPECT_EQ(XkbGroupForCoreState(state), 1) << "the press arrived in the first layout";
        EXPECT_TRUE(state & ControlMask);
    }
}

TEST(XTestKeySynthesizerLayoutTest, KeysAreLookedUpInTheLayoutInEffect) {
    XTestKeySynthesizer synthesizer;
    Display* display = openDisplay();
    {
        TwoLayouts layouts{QStringLiteral("us,dvorak")};
        ASSERT_TRUE(layouts.ok);
        // Dvorak's V sits where US has the full stop.
        EXPECT_EQ(synthesizer.keyCode(u'v'),
                  std::optional<std::uint32_t>(XKeysymToKeycode(display, XK_period)));
        XkbLockGroup(display, XkbUseCoreKbd, 0);
        XSync(display, False);
        EXPECT_EQ(synthesizer.keyCode(u'v'), std::optional<std::uint32_t>(XKeysymToKeycode(display, XK_v)));
    }
    {
        TwoLayouts layouts{QStringLiteral("us,ru")};
        ASSERT_TRUE(layouts.ok);
        // No key of the Russian layout types "v": the key applications take for Control+V.
        EXPECT_EQ(synthesizer.keyCode(u'v'), std::optional<std::uint32_t>(XKeysymToKeycode(display, XK_v)));
    }
    XCloseDisplay(display);
}

// An X server of the test's own, which it can end, started the way the test
// harness starts its servers; the shell stays to wait for it.
struct PrivateServer {
    QProcess shell;
    QString display;
    pid_t pid = 0;
    PrivateServer() {
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"),
                     QStringLiteral("source \"$0\" && start_xvfb 640x480x24 /dev/null || exit 1; "
                                    "echo \"$DISPLAY $xvfb_pid\"; wait \"$xvfb_pid\""),
                     QStringLiteral(STASHWELL_SOURCE_DIR "/tests/support/xvfb.sh")});
        if (!shell.waitForReadyRead(promptDeadlineMs)) return;
        const QStringList started = QString::fromLatin1(shell.readLine()).trimmed().split(u' ');
        if (started.size() != 2) return;
        display = started[0];
        pid = pid_t(started[1].toInt());
    }
    bool end() {
        if (pid > 0) ::kill(pid, SIGTERM);
        if (!shell.waitForFinished(promptDeadlineMs)) return false;
        pid = 0;  // ended: the number may go to another process
        return true;
    }
    ~PrivateServer() {
        if (pid > 0) ::kill(pid, SIGKILL);
        shell.waitForFinished();
    }
};

TEST(X11KeyTapTest, AServerThatEndsStopsTheTapAndNotTheProgram) {
    PrivateServer server;
    ASSERT_FALSE(server.display.isEmpty());
    const QByteArray shared = qgetenv("DISPLAY");
    qputenv("DISPLAY", server.display.toLocal8Bit());
    QtClock clock;
    XTestKeySynthesizer synthesizer;
    X11KeyTap tap{clock, synthesizer.ownEvents()};
    KeyTapShared rules;
    Receiver receiver;
    const bool installed = bool(tap.install(rules, receiver));
    qputenv("DISPLAY", shared);
    ASSERT_TRUE(installed);
    QSignalSpy unavailable(&tap, &KeyTap::keysUnavailable);

    ASSERT_TRUE(server.end());
    // Xlib would have ended the whole test program here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return unavailable.count() == 1; }, promptDeadlineMs));
    EXPECT_EQ(unavailable.at(0).at(0).toString(), "the connection to the display is lost");
    tap.stop();  // closes the lost connection
}

}  // namespace
}  // namespace stashwell
