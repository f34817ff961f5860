// Which keys the tap holds back and which only pass by it: only the keys of
// gestures that are on are held back, the screenshot keys always pass, and
// the tap is installed, retried and stopped as the gestures need it.
#include <gtest/gtest.h>

#include "services/PasteKeyInterceptorFixture.h"

using namespace pastekeytest;

// Runs the interceptor on a fake tap and a virtual clock and reads back what the tap was told.
// `decided` names the key codes whose events wait for an answer, and `decisions` counts the events
// that were put to the interceptor. Other keys reach it as mere observations, so a press of them
// comes back as not swallowed. Gestures are switched by plain settings, and timed work such as the
// hold check, the install retry and the end of an undo plan moves when a test advances the clock.
// The later tests follow the tap through install, retry, stop and a change of keyboard layout.
TEST(PasteKeyInterceptorTest, OnlyTheKeysOfGesturesThatAreOnAreHeldBack) {
    const struct Case {
        const char* name;
        std::function<void(PasteKeyInterceptor&)> turnOn;
        bool v, d, z;
    } cases[] = {
        {"every gesture off", [](PasteKeyInterceptor&) {}, false, false, false},
        {"hold Ctrl+V", [](PasteKeyInterceptor& i) { i.mode = PasteTrigger::holdCommandV; }, true, false,
         false},
        {"screenshot text", [](PasteKeyInterceptor& i) { i.screenshotTextEnabled = true; }, true, false,
         false},
        {"terminal image paths", [](PasteKeyInterceptor& i) { i.terminalPasteEnabled = true; }, true, false,
         false},
        {"markup", [](PasteKeyInterceptor& i) { i.markupEnabled = true; }, false, true, false},
        // Ctrl+Z only while a paste can be taken back: below.
        {"paste undo, nothing pasted", [](PasteKeyInterceptor& i) { i.undoEnabled = true; }, false, false,
         false},
        {"double taps only",
         [](PasteKeyInterceptor& i) { i.doubleCommandEnabled = i.doubleShiftEnabled = true; }, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.turnOn(f.interceptor);
        f.interceptor.reset();
        // A code of 0 stands for no key held back for that letter.
        EXPECT_EQ(f.tap.decided.v, c.v ? V : 0);
        EXPECT_EQ(f.tap.decided.d, c.d ? D : 0);
        EXPECT_EQ(f.tap.decided.z, c.z ? Z : 0);
        for (std::uint32_t key : {V, D, Z}) f.press(key);
        // The bools add up to the presses that needed an answer. With markup on, D alone counts,
        // so three presses give 1.
        EXPECT_EQ(f.tap.decisions, int(c.v) + int(c.d) + int(c.z)) << "the others are only seen";
    }
}

// Each case takes a fresh fixture through three stages: nothing pasted, a paste armed, and the
// plan gone for the reason the case names. Z must be held back in the middle stage alone.
TEST(PasteKeyInterceptorTest, CtrlZIsHeldBackOnlyWhileAPasteCanBeTakenBack) {
    const struct {
        const char* name;
        std::function<void(Fixture&)> moveOn;
    } cases[] = {
        {"its time ran out", [](Fixture& f) { f.wait(1); }},
        {"another key", [](Fixture& f) { f.press(C, 0); }},
        {"a click", [](Fixture& f) { f.mouse(); }},
        {"the undo itself",
         [](Fixture& f) {
             EXPECT_TRUE(f.press(Z));
             EXPECT_TRUE(f.release(Z));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.interceptor.undoEnabled = true;
        f.interceptor.reset();
        EXPECT_EQ(f.tap.decided.z, 0u) << "nothing to take back";
        // A snapshot, because the point is that this press and release of Z add nothing to the
        // count.
        int decisions = f.tap.decisions;
        EXPECT_FALSE(f.press(Z));
        EXPECT_FALSE(f.release(Z));
        f.wait(0);
        EXPECT_EQ(f.tap.decisions, decisions) << "another application's Ctrl+Z never waits for us";

        f.armUndo();
        EXPECT_EQ(f.tap.decided.z, Z);
        f.wait(PasteUndo::armedSeconds - 1);
        EXPECT_EQ(f.tap.decided.z, Z) << "still in time";
        c.moveOn(f);
        // Advancing by zero lets work that is already due run before the key is read.
        f.wait(0);
        EXPECT_EQ(f.tap.decided.z, 0u);
        // Taken anew, since in the last case the undo's own press and release have just been
        // decided and counted.
        decisions = f.tap.decisions;
        EXPECT_FALSE(f.press(Z));
        EXPECT_FALSE(f.release(Z));
        EXPECT_EQ(f.tap.decisions, decisions);
        // Three of the four cases end the plan a second early, so a timer set for its end must go
        // with it.
        EXPECT_EQ(f.clock.pending(), 0) << "no timer left behind";
    }
}

// A plain, Shift, Ctrl or Ctrl+Shift press announces one screenshot and says whether Ctrl was
// held. Alt, Super and auto-repeat announce none. The count is read after the release, so it also
// shows that a key-up announces nothing.
TEST(PasteKeyInterceptorTest, TheScreenshotKeysAnnounceAScreenshotAndAlwaysPass) {
    const struct Case {
        KeyFlags flags;
        bool autorepeat;
        int announced;
        bool controlHeld;
    } cases[] = {
        {0, false, 1, false},           {shift, false, 1, false}, {ctrl, false, 1, true},
        {ctrl | shift, false, 1, true}, {alt, false, 0, false},   {super, false, 0, false},
        {ctrl, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Fixture f;
        QSignalSpy screenshots(&f.interceptor, &PasteKeyInterceptor::screenshotShortcutPressed);
        EXPECT_FALSE(f.press(Print, c.flags, c.autorepeat));
        EXPECT_FALSE(f.release(Print, c.flags));
        // Must stop the test on a mismatch, as `at(0)` below needs a recorded signal.
        ASSERT_EQ(screenshots.count(), c.announced);
        if (c.announced) {
            EXPECT_EQ(screenshots.at(0).at(0).toBool(), c.controlHeld);
        }
    }
}

TEST(PasteKeyInterceptorTest, InstallWaitsForTrustAndRetriesWhileNeeded) {
    Fixture f;  // installed, trusted
    EXPECT_TRUE(f.interceptor.isInstalled());
    EXPECT_EQ(f.log.count("[keys] event tap installed mode=shortcutOnly doubleCommand=false"), 1);
    f.interceptor.install();
    // Still the one install that the fixture made.
    EXPECT_EQ(f.tap.installs, 1) << "a second install does nothing";
    f.interceptor.stop();
    EXPECT_FALSE(f.tap.isInstalled());

    f.trust.trusted = false;
    // A gesture has to be on here, or the retries would have no reason to install and the missing
    // trust would prove nothing.
    f.interceptor.mode = PasteTrigger::holdCommandV;
    f.interceptor.install();
    EXPECT_EQ(f.log.count("[keys] tap waiting for Accessibility permission"), 1);
    // Long enough for more than one retry to find trust still missing.
    f.wait(PasteKeyInterceptor::retryInterval * 2);
    EXPECT_FALSE(f.interceptor.isInstalled());
    // Trust arrives while no gesture needs the tap: the timer leaves it.
    f.interceptor.mode = PasteTrigger::shortcutOnly;
    f.trust.trusted = true;
    f.wait(PasteKeyInterceptor::retryInterval);
    EXPECT_FALSE(f.interceptor.isInstalled());
    // No `install()` is called again, so the install that follows shows that the timer kept
    // running through the tick at which nothing needed the tap.
    f.interceptor.doubleShiftEnabled = true;
    f.wait(PasteKeyInterceptor::retryInterval);
    EXPECT_TRUE(f.interceptor.isInstalled());
    EXPECT_EQ(f.clock.pending(), 0) << "the retries ended";

    // A display that cannot give a tap: retried the same way.
    f.interceptor.stop();
    // Trust is still given here, so the failure comes from the tap itself.
    f.tap.canInstall = false;
    f.interceptor.install();
    EXPECT_EQ(f.log.count("[keys] warning: tapCreate failed"), 1);
    f.tap.canInstall = true;
    f.wait(PasteKeyInterceptor::retryInterval);
    EXPECT_TRUE(f.interceptor.isInstalled());
}

// V is never released here. Its key state still says down when `stop()` runs, so a hold check that
// survived would find a held key and open the palette.
TEST(PasteKeyInterceptorTest, StopResetsAPressInProgressAndLaterKeysReachNobody) {
    Fixture f;
    f.interceptor.mode = PasteTrigger::holdCommandV;
    f.press(V);
    f.interceptor.stop();
    EXPECT_TRUE(f.interceptor.shared.awaitingKeyUp().empty());
    // Well past the hold threshold: half a second is already enough to open the palette.
    f.wait(1);
    EXPECT_EQ(f.opens.count(), 0) << "the hold check went with the reset";
    EXPECT_FALSE(f.press(V));
    EXPECT_EQ(f.pastes(), 0);
}

TEST(PasteKeyInterceptorTest, TheLayoutDecidesWhichKeysAreVDZAndTheScreenshotKey) {
    Fixture f;
    f.interceptor.mode = PasteTrigger::holdCommandV;
    // The letters are looked up in the synthesizer's layout, the Print key in the tap's own. A
    // letter that no key types keeps its default code, as `z` does here.
    f.synthesizer.layout = {{QChar('v'), 60}, {QChar('d'), 26}};  // no key types "z"
    f.tap.layout[Qt::Key_Print] = 111;
    const int changes = f.tap.keyChanges;
    emit f.tap.layoutChanged();
    const KeyTapShared::Keys keys = f.interceptor.shared.keys();
    EXPECT_EQ(keys.v, 60u);
    EXPECT_EQ(keys.d, 26u);
    EXPECT_EQ(keys.z, KeyTapShared::defaultZ);
    EXPECT_EQ(keys.screenshot, 111u);
    // Three codes changed, but the tap is told once.
    EXPECT_EQ(f.tap.keyChanges, changes + 1);
    EXPECT_EQ(f.tap.decided.v, 60u);
    EXPECT_TRUE(f.press(60));
    EXPECT_FALSE(f.press(V, 0)) << "the old key is just a key now";
    emit f.tap.layoutChanged();
    // The press of key 60 accounts for the second change. Announcing the same layout again adds
    // none.
    EXPECT_EQ(f.tap.keyChanges, changes + 2) << "awaiting the new key's release, nothing else";
}

// The mode starts as `shortcutOnly`, which needs no tap. Each setting is switched back before the
// next, so every one of them is shown to be enough by itself.
TEST(PasteKeyInterceptorTest, NeedsTheTapForAnyGestureOrAScreenshotListener) {
    Fixture f;
    EXPECT_FALSE(f.interceptor.needsTap());
    for (bool PasteKeyInterceptor::*setting :
         {&PasteKeyInterceptor::doubleCommandEnabled, &PasteKeyInterceptor::doubleShiftEnabled,
          &PasteKeyInterceptor::markupEnabled, &PasteKeyInterceptor::screenshotTextEnabled,
          &PasteKeyInterceptor::undoEnabled}) {
        f.interceptor.*setting = true;
        EXPECT_TRUE(f.interceptor.needsTap());
        f.interceptor.*setting = false;
    }
    f.interceptor.mode = PasteTrigger::commandV;
    EXPECT_TRUE(f.interceptor.needsTap());
    f.interceptor.mode = PasteTrigger::shortcutOnly;
    // Exists to hold the connection: being connected to the signal is what creates the need, with
    // no gesture on.
    QObject listener;
    QObject::connect(&f.interceptor, &PasteKeyInterceptor::screenshotShortcutPressed, &listener, [] {});
    EXPECT_TRUE(f.interceptor.needsTap());
}
