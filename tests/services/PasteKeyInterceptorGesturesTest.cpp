// The key gestures as tables of key events on a virtual clock: each case is
// a timed sequence of presses and releases, with what the gestures must
// answer and report. Here: Ctrl+V in each mode, the screenshot keys'
// Ctrl+Shift+V and Ctrl+D, and the double taps of Ctrl and Shift.
#include <gtest/gtest.h>

#include "services/PasteKeyInterceptorFixture.h"

using namespace pastekeytest;

// The press is swallowed at once, before it is known whether it will be a hold. A release before
// holdThreshold pastes by pressing V again through the synthesizer. If V is still down at the
// threshold the palette is asked for, and the later release pastes nothing. If V looks up by then
// but no key-up came, the paste waits for holdGrace to run out.
TEST(PasteKeyInterceptorTest, HoldingCtrlVOpensThePaletteAndAQuickOnePastesOnceAtTheRelease) {
    // `heldFor`: when V goes up; `keyUpSeen`: whether the release reaches the
    // tap (else only the key state says V is up).
    const struct Case {
        const char* name;
        double heldFor;
        bool keyUpSeen;
        int pastesAtRelease;  // pasted when the release came (or the grace ran out)
        int opens;
        const char* logged;
    } cases[] = {
        {"quick press", 0.2, true, 1, 0, nullptr},
        {"just under the threshold", 0.37, true, 1, 0, nullptr},
        {"held past the threshold", 0.5, true, 0, 1, nullptr},
        {"released during the grace without its key-up", 0.37, false, 1, 0,
         "[keys] Ctrl+V key-up never arrived; pasting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own fixture, because the interceptor remembers the press in progress
        // and the spies keep counting.
        Fixture f;
        f.interceptor.mode = PasteTrigger::holdCommandV;
        f.ctrlDown();
        EXPECT_TRUE(f.press(V));
        EXPECT_EQ(f.tap.decided.awaiting, std::set<std::uint32_t>{V});  // its release is decided too
        if (c.keyUpSeen) {
            f.wait(c.heldFor);
            EXPECT_TRUE(f.release(V));
        } else {
            f.wait(c.heldFor);
            f.tap.down.remove(V);
            // Together the two waits span holdThreshold + holdGrace from the press: 0.37 s with V
            // down, the rest with V up. Both the check at the threshold and the one after the
            // grace therefore find the key up.
            f.wait(PasteKeyInterceptor::holdThreshold + PasteKeyInterceptor::holdGrace - c.heldFor);
        }
        EXPECT_EQ(f.pastes(), c.pastesAtRelease);
        EXPECT_EQ(f.opens.count(), c.opens);
        // A settled press must leave nothing awaited; a code left in the set would keep V decided
        // even without Ctrl.
        EXPECT_TRUE(f.tap.decided.awaiting.empty());
        // Gives a hold check left over from the press time to fire, which would show as a second
        // paste or a late opening.
        f.wait(2);
        EXPECT_EQ(f.pastes(), c.pastesAtRelease) << "nothing more later";
        EXPECT_EQ(f.opens.count(), c.opens);
        if (c.logged) {
            EXPECT_EQ(f.log.count(c.logged), 1);
        }
        // pastes() adds up two kinds of synthetic paste, so the count alone can't tell them apart.
        // This one must be a replayed V with Ctrl, not an entry in `posted`.
        if (f.pastes()) {
            EXPECT_EQ(f.synthesizer.postedCodes.value(0),
                      (FakeKeySynthesizer::CodePress{V, Qt::ControlModifier, 1}))
                << "the user's own key, pressed again";
        }
    }
}

// One reading of the key state is not enough to call V released: it can be wrong for a moment
// while the user still holds the key. The press must survive such a reading at the threshold and
// still count as a hold after the grace.
TEST(PasteKeyInterceptorTest, TheHoldCheckLooksAgainAfterTheGraceWhenVSeemedUp) {
    Fixture f;
    f.interceptor.mode = PasteTrigger::holdCommandV;
    EXPECT_TRUE(f.press(V));
    f.tap.down.remove(V);  // the key state flickers
    // The first check runs here and finds V up, so it neither opens nor gives up the press.
    f.wait(PasteKeyInterceptor::holdThreshold);
    EXPECT_EQ(f.opens.count(), 0);
    f.tap.down.insert(V);
    f.wait(PasteKeyInterceptor::holdGrace);
    EXPECT_EQ(f.opens.count(), 1);
    // The release is swallowed although the hold has already been acted on, since the application
    // never saw the press. It must not paste as well.
    EXPECT_TRUE(f.release(V));
    EXPECT_EQ(f.pastes(), 0);
}

// commandV reports the opening even for a 0.1 s press, with no hold needed. shortcutOnly leaves
// Ctrl+V to the application and takes only Ctrl+Shift+V, and that only when an image is to be
// pasted as a path into a terminal. The last row shows that plain Ctrl+V passes through even
// there.
TEST(PasteKeyInterceptorTest, EachModeTreatsCtrlVItsOwnWay) {
    // In a terminal (with an image to paste as a path there) the paste key
    // is Ctrl+Shift+V.
    const struct Case {
        PasteTrigger mode;
        bool imagePath;
        KeyFlags flags;
        bool pressSwallowed, releaseSwallowed;
        int opens, pastes, terminalPastes;
    } cases[] = {
        {PasteTrigger::commandV, false, ctrl, true, true, 1, 0, 0},
        {PasteTrigger::shortcutOnly, false, ctrl, false, false, 0, 0, 0},
        {PasteTrigger::shortcutOnly, true, ctrl | shift, true, true, 0, 0, 1},
        {PasteTrigger::shortcutOnly, true, ctrl, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.mode).toStdString() + (c.imagePath ? " image" : "") +
                     (c.flags & shift ? " with Shift" : ""));
        Fixture f;
        f.interceptor.mode = c.mode;
        f.questions.imagePath = c.imagePath;
        // Both answers come from one field, so no row covers an image without a terminal or a
        // terminal without an image.
        f.questions.terminal = c.imagePath;
        EXPECT_EQ(f.press(V, c.flags), c.pressSwallowed);
        EXPECT_EQ(f.opens.count() + f.terminalPastes.count(), 0) << "reported after the key is let go";
        f.wait(0.1);
        EXPECT_EQ(f.release(V, c.flags), c.releaseSwallowed);
        // The signals are counted only after this wait, so a report made with a delay after the
        // release still counts.
        f.wait(1);
        EXPECT_EQ(f.opens.count(), c.opens);
        EXPECT_EQ(f.pastes(), c.pastes);
        EXPECT_EQ(f.terminalPastes.count(), c.terminalPastes);
    }
}

// Whether a press is taken is settled when it starts, and its repeats and release follow that
// choice even if the modifiers or the palette change in between. The clock never moves in this
// test, so each release that is swallowed ends a quick press and pastes.
TEST(PasteKeyInterceptorTest, CtrlVWithOtherModifiersRepeatsAndAPaletteOnScreen) {
    Fixture f;
    f.interceptor.mode = PasteTrigger::holdCommandV;
    EXPECT_FALSE(f.press(V, ctrl | alt)) << "Ctrl+Alt+V is the application's";
    EXPECT_FALSE(f.release(V, ctrl | alt));
    EXPECT_FALSE(f.press(V, 0)) << "a plain v";
    EXPECT_FALSE(f.release(V, 0));

    f.questions.palette = true;
    EXPECT_FALSE(f.press(V)) << "the palette takes its own Ctrl+V";
    EXPECT_FALSE(f.release(V));

    f.questions.palette = false;
    EXPECT_TRUE(f.press(V));
    // The palette appears in the middle of a press already swallowed. Letting the rest through
    // would give the application repeats and a key-up without their key-down.
    f.questions.palette = true;
    EXPECT_TRUE(f.press(V, ctrl, true)) << "a repeat of the press in progress";
    EXPECT_TRUE(f.press(V, 0, true)) << "repeats after Ctrl went up";
    EXPECT_TRUE(f.release(V, 0));
    EXPECT_EQ(f.pastes(), 1);

    // A fresh press while one is in progress means its release was lost.
    f.questions.palette = false;
    // The first of these two presses is dropped without pasting, so the total goes from 1 to 2 and
    // not to 3.
    EXPECT_TRUE(f.press(V));
    EXPECT_TRUE(f.press(V));
    EXPECT_EQ(f.log.count("[keys] missed a Ctrl+V key-up; starting over"), 1);
    EXPECT_TRUE(f.release(V));
    EXPECT_EQ(f.pastes(), 2);
}

// Every row after the first changes a single condition of the "armed" row, so each failure points
// at the one check that was lost. When the gesture does not act, press and release must both reach
// the application.
TEST(PasteKeyInterceptorTest, CtrlShiftVPastesAFreshScreenshotsTextOnlyWhenEverythingAgrees) {
    const struct Case {
        const char* name;
        KeyFlags flags;
        bool enabled, autorepeat, armed, palette;
        bool acted;
    } cases[] = {
        {"armed", ctrl | shift, true, false, true, false, true},
        {"with Super", ctrl | shift | super, true, false, true, false, false},
        {"with Alt", ctrl | shift | alt, true, false, true, false, false},
        {"auto-repeat", ctrl | shift, true, true, true, false, false},
        {"turned off", ctrl | shift, false, false, true, false, false},
        {"not armed", ctrl | shift, true, false, false, false, false},
        {"palette on screen", ctrl | shift, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.interceptor.screenshotTextEnabled = c.enabled;
        f.questions.screenshotTextArmed = c.armed;
        f.questions.palette = c.palette;
        EXPECT_EQ(f.press(V, c.flags, c.autorepeat), c.acted);
        EXPECT_EQ(f.release(V, c.flags), c.acted);
        // Advances by nothing: the signal may come after the key events are answered, but not
        // after a delay.
        f.wait(0);
        EXPECT_EQ(f.screenshotTexts.count(), c.acted ? 1 : 0);
        EXPECT_EQ(f.log.count("[keys] Ctrl+Shift+V with a screenshot on the clipboard: pasting its text"),
                  c.acted ? 1 : 0);
    }
}

// Acting on Ctrl+D uses up the arming, so one screenshot gives one markup.
TEST(PasteKeyInterceptorTest, CtrlDOpensMarkupOnceWhileTheScreenshotIsFresh) {
    const struct Case {
        const char* name;
        double armedFor;  // markupArmedUntil minus now
        KeyFlags flags;
        bool palette;
        bool acted;
    } cases[] = {
        {"fresh", 2, ctrl, false, true},
        {"at the end of the window", 0, ctrl, false, false},
        {"with Shift", 2, ctrl | shift, false, false},
        {"palette on screen", 2, ctrl, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.interceptor.markupEnabled = true;
        // The end of the window is exclusive: with armedFor 0 the deadline equals the current time
        // and the key is already the application's.
        f.interceptor.markupArmedUntil = f.clock.uptime() + c.armedFor;
        f.questions.palette = c.palette;
        EXPECT_EQ(f.press(D, c.flags), c.acted);
        EXPECT_EQ(f.release(D, c.flags), c.acted);
        f.wait(0);
        EXPECT_EQ(f.markups.count(), c.acted ? 1 : 0);
        EXPECT_EQ(f.log.count("[keys] Ctrl+D after screenshot: opening markup"), c.acted ? 1 : 0);
        if (c.acted) {
            // No time has passed since the first press, so the 2 s window is still open; only the
            // use of it makes this press go through.
            EXPECT_FALSE(f.press(D)) << "a second Ctrl+D is the application's";
        }
    }
}

// A double tap is reported when the second press goes down, not when it is let go: "four taps"
// ends on a press and still counts 2. A detected pair is used up, so in "three taps" the third
// press starts a new pair instead of matching the second. The waits in `steps` are relative, so in
// the first case the second press comes at 0.1 + 0.35 = 0.45 s.
TEST(PasteKeyInterceptorTest, DoubleCtrlTimings) {
    // Each step: wait, then do. 'd'/'u' Ctrl down/up, 'c' the C key, 's'
    // Ctrl down with Shift held, 'm' a mouse button, 'k' a key typed where
    // the tap cannot see it (only the system's last key-down moves).
    const struct Case {
        const char* name;
        std::vector<std::pair<double, char>> steps;
        int detected;
    } cases[] = {
        {"0.35 s between the taps", {{0, 'd'}, {0.1, 'u'}, {0.35, 'd'}, {0.05, 'u'}}, 1},
        {"0.45 s between the taps", {{0, 'd'}, {0.1, 'u'}, {0.45, 'd'}, {0.05, 'u'}}, 0},
        {"a first press held 0.31 s", {{0, 'd'}, {0.31, 'u'}, {0.1, 'd'}, {0.05, 'u'}}, 0},
        {"a key between the taps", {{0, 'd'}, {0.1, 'u'}, {0.1, 'c'}, {0.1, 'd'}, {0.05, 'u'}}, 0},
        {"a key the tap never saw", {{0, 'd'}, {0.1, 'u'}, {0.1, 'k'}, {0.1, 'd'}, {0.05, 'u'}}, 0},
        {"a mouse button between", {{0, 'd'}, {0.1, 'u'}, {0.1, 'm'}, {0.1, 'd'}, {0.05, 'u'}}, 0},
        {"Shift held on the second", {{0, 'd'}, {0.1, 'u'}, {0.1, 's'}, {0.05, 'u'}}, 0},
        {"three taps", {{0, 'd'}, {0.1, 'u'}, {0.1, 'd'}, {0.1, 'u'}, {0.1, 'd'}, {0.1, 'u'}}, 1},
        {"four taps", {{0, 'd'}, {0.1, 'u'}, {0.1, 'd'}, {0.1, 'u'}, {0.1, 'd'}, {0.1, 'u'}, {0.1, 'd'}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.interceptor.doubleCommandEnabled = true;
        for (const auto& [after, what] : c.steps) {
            f.wait(after);
            switch (what) {
                case 'd':
                    f.ctrlDown();
                    break;
                case 's':
                    // No event for Shift itself is sent, so only the flags of the Ctrl press can
                    // rule this tap out.
                    f.ctrlDown(shift);
                    break;
                case 'u':
                    f.ctrlUp();
                    break;
                case 'c':
                    // press() also moves lastKeyDown, so this key shows both as an event and in
                    // the system's last key-down; 'k' covers the second alone.
                    f.press(C, 0), f.release(C, 0);
                    break;
                case 'k':
                    f.tap.lastKeyDown = f.clock.uptime();
                    break;
                case 'm':
                    f.mouse();
                    break;
            }
        }
        EXPECT_EQ(f.doubleCommands.count(), c.detected);
        EXPECT_EQ(f.log.count("[keys] double Ctrl detected"), c.detected);
    }
}

// One fixture runs through all the parts, so the count of 1 from the first pair must hold to the
// end. Each later part shows a pair that is not detected, and the order of the steps matters.
TEST(PasteKeyInterceptorTest, DoubleCtrlAcrossBothKeysOtherModifiersAndSecureInput) {
    Fixture f;
    f.interceptor.doubleCommandEnabled = true;
    // Left tap, right tap.
    f.ctrlDown();
    f.wait(0.1);
    f.ctrlUp();
    f.wait(0.1);
    // Left and right Ctrl count as the same key, and the report comes on this press, before its
    // release.
    f.modifier(ControlR, ctrl, ctrl);
    EXPECT_EQ(f.doubleCommands.count(), 1);
    f.modifier(ControlR, ctrl, 0);

    // Another modifier between the taps cancels.
    f.wait(1);
    f.ctrlDown();
    f.wait(0.1);
    f.ctrlUp();
    // No time passes between the taps here, so only the Alt events can be what cancels the pair.
    f.modifier(AltL, alt, alt);
    f.modifier(AltL, alt, 0);
    f.ctrlDown();
    EXPECT_EQ(f.doubleCommands.count(), 1);
    f.ctrlUp();
    // The refused press just released could itself be the first tap of a new pair; the lock key is
    // what keeps the next press from matching it.
    f.modifier(CapsLock, 0, 0);  // a lock key counts as another modifier too
    f.ctrlDown();
    EXPECT_EQ(f.doubleCommands.count(), 1);
    f.ctrlUp();

    // While keys are typed where the tap cannot see them, a press right
    // after a key is no tap; the line tells why a double tap was ignored.
    f.wait(1);
    f.tap.secureInput = true;
    f.ctrlDown();
    f.wait(0.1);
    f.ctrlUp();
    f.wait(0.05);
    // The key falls 0.05 s after the first tap and 0.35 s before the second press, with no event
    // reaching the tap.
    f.tap.lastKeyDown = f.clock.uptime();
    f.wait(0.35);
    f.ctrlDown();
    EXPECT_EQ(f.doubleCommands.count(), 1);
    f.ctrlUp();
    // The next press comes 0.35 + 0.5 = 0.85 s after that key, so the new first tap is clear of
    // it.
    f.wait(0.5);
    f.ctrlDown();
    f.wait(0.1);
    f.ctrlUp();
    f.wait(0.1);
    // Secure input ends before the second press, and the log line gives the state at that moment.
    // The count of 1 below therefore matches this pair and not the earlier one.
    f.tap.secureInput = false;
    f.tap.lastKeyDown = f.clock.uptime();
    f.wait(0.1);
    f.ctrlDown();
    EXPECT_EQ(f.doubleCommands.count(), 1);
    EXPECT_EQ(f.log.count("[keys] double Ctrl ignored: key pressed between taps secureInput=false"), 1);

    f.interceptor.doubleCommandEnabled = false;
    f.wait(1);
    // These taps are 0.1 s long and 0.1 s apart, well within the limits, so only the switch keeps
    // them from being reported.
    for (int i = 0; i < 2; ++i) f.ctrlDown(), f.wait(0.1), f.ctrlUp(), f.wait(0.1);
    EXPECT_EQ(f.doubleCommands.count(), 1);
}

// Unlike Ctrl, Shift is pressed all the time while typing, so the first press must also come some
// time after the last typed key: 1 s is enough and 0.2 s is not.
TEST(PasteKeyInterceptorTest, DoubleShiftTimings) {
    const struct Case {
        const char* name;
        double typedBefore;  // seconds between the last typed key and the first press
        KeyFlags held;       // other modifiers held throughout
        double gap;
        int detected;
    } cases[] = {
        {"clean", 1, 0, 0.3, 1},
        {"right after typing", 0.2, 0, 0.3, 0},
        {"too slow", 1, 0, 0.45, 0},
        {"with Ctrl held", 1, ctrl, 0.3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.interceptor.doubleShiftEnabled = true;
        // Sets the last typed key, from which typedBefore is measured to the first Shift press.
        f.press(C, 0);
        f.release(C, 0);
        f.wait(c.typedBefore);
        for (int tap = 0; tap < 2; ++tap) {
            // Ctrl appears only in the flags, before, during and after each tap, so the rule must
            // read the held modifiers and not wait for a Ctrl event.
            f.modifier(ShiftL, shift, shift | c.held);
            f.wait(0.1);
            f.modifier(ShiftL, shift, c.held);
            // The gap runs from the first release to the second press: with 0.3 the presses are
            // 0.4 s apart. Nothing is waited for after the second tap, so the report must have
            // come by then.
            if (tap == 0) f.wait(c.gap);
        }
        EXPECT_EQ(f.doubleShifts.count(), c.detected);
        EXPECT_EQ(f.log.count("[keys] double Shift detected"), c.detected);
    }
}
