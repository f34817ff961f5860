// The key gestures as tables of key events on a virtual clock: each case is
// a timed sequence of presses and releases, delivered through the fake tap
// as the real tap routes them (decided or observed), with what the gestures
// must answer and report.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/FakeAccessibilityTree.h"
#include "platform/fake/FakeAccessibilityTrust.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKeySynthesizer.h"
#include "platform/fake/FakeKeyTap.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeProcessList.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/InlineWorkQueues.h"
#include "services/ClipboardWriter.h"
#include "services/ImageStore.h"
#include "services/PasteKeyInterceptor.h"
#include "services/PasteService.h"
#include "services/PasteUndo.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;

namespace {

// X key codes of a US keyboard.
constexpr std::uint32_t V = 55, D = 40, Z = 52, C = 54, Print = 107;
// Both Ctrl keys are here because a double tap may be spread over the two.
constexpr std::uint32_t ControlL = 37, ControlR = 105, ShiftL = 50, AltL = 64, CapsLock = 66;
constexpr KeyFlags ctrl = keyFlag::control, shift = keyFlag::shift, alt = keyFlag::alt,
                   super = keyFlag::super;

// Answers the interceptor's questions from plain fields. A test sets them before the key event
// that should meet them, and may change them between a press and its release.
struct Questions final : KeyGestureQuestions {
    bool palette = false;
    bool screenshotTextArmed = false;
    bool defer = false;
    bool imagePath = false;
    bool terminal = false;
    std::vector<std::function<void()>> deferred;
    bool isPaletteVisible() override { return palette; }
    bool isScreenshotTextArmed() override { return screenshotTextArmed; }
    // False leaves the paste to the interceptor. True takes it over: the continuation is kept, and
    // nothing is pasted until the test runs it.
    bool deferPaste(std::function<void()> continuation) override {
        if (!defer) return false;
        deferred.push_back(std::move(continuation));
        return true;
    }
    bool shouldPasteImagePath() override { return imagePath; }
    bool isTerminalInFront() override { return terminal; }
};

// One identity for both the application in front and the target of an armed paste, so that the two
// agree.
const RunningApplication terminal{10, "org.gnome.Terminal", "Terminal", "gnome-terminal-server", 1};

// Wires the real interceptor, paste service and undo to fakes. A test sets the interceptor's
// fields and the answers in `questions`, sends events through the helpers, moves the clock with
// `wait`, and reads the results from the synthesizer, the spies and the log. The order of the
// members matters: services are built from fakes declared above them, and the spies need a
// finished interceptor.
struct Fixture {
    Fixture() {
        // Done in the body because `questions` and `undo` are declared after the interceptor and
        // are not yet built when its own constructor runs. `install()` comes last, so both are in
        // place before the first event.
        interceptor.setQuestions(&questions);
        interceptor.undo = &undo;
        interceptor.install();
    }

    // Delivers a key the user presses now; true when it was swallowed.
    bool press(std::uint32_t code, KeyFlags flags = ctrl, bool autorepeat = false) {
        // The key state and the time of the last key-down change before the event is delivered, so
        // whatever looks at them while handling it already sees this press.
        tap.down.insert(code);
        tap.lastKeyDown = clock.uptime();
        return tap.deliver({KeyEventType::keyDown, code, flags, autorepeat, 0});
    }
    bool release(std::uint32_t code, KeyFlags flags = ctrl) {
        // The key counts as up before its key-up is delivered. The last key-down time stays, as it
        // tells of presses alone.
        tap.down.remove(code);
        return tap.deliver({KeyEventType::keyUp, code, flags, false, 0});
    }
    // A modifier key goes down or up; `flags` are the modifiers held after it.
    void modifier(std::uint32_t code, KeyFlags key, KeyFlags flags) {
        // Leaves `down` and `lastKeyDown` alone, so a modifier does not look like a typed key to
        // the double tap checks. The last field names the modifier that changed.
        tap.deliver({KeyEventType::modifiersChanged, code, flags, false, key});
    }
    // `others` are modifiers that are held as well: `ctrlDown(shift)` reports Ctrl and Shift
    // together, and `ctrlUp(shift)` would report Shift alone.
    void ctrlDown(KeyFlags others = 0) { modifier(ControlL, ctrl, ctrl | others); }
    void ctrlUp(KeyFlags others = 0) { modifier(ControlL, ctrl, others); }
    void shiftDown() { modifier(ShiftL, shift, shift); }
    void shiftUp() { modifier(ShiftL, shift, 0); }
    void mouse() { tap.deliver({KeyEventType::mouseDown, 0, 0, false, 0}); }
    // Runs the timers that come due on the way. `wait(0)` moves no time and is used to let work
    // run that is due at once.
    void wait(double seconds) { clock.advance(seconds); }
    // Our own paste keys, and the user's V keys pressed again.
    int pastes() const {
        // `postedCodes` also receives the BackSpace presses of an undo, so entries with the code
        // of V alone are counted. One replayed V and nothing in `posted` gives 1.
        int replayed = 0;
        for (const FakeKeySynthesizer::CodePress& press : synthesizer.postedCodes)
            replayed += press.keyCode == V;
        return int(synthesizer.posted.size()) + replayed;
    }
    // A paste of five characters into the terminal in front, which undo
    // takes back with as many BackSpace presses.
    void armUndo() {
        // `undo.enabled` belongs to the undo itself and is separate from the interceptor's
        // `undoEnabled`. That lets a test arm a plan while the gesture is turned off.
        workspace.front = terminal;
        undo.enabled = true;
        undo.arm(terminal, "hello");
    }
    // Counts entries, not single key presses: five BackSpaces posted together are one undo.
    // Replayed V keys would count too, so this fits tests that paste nothing through the
    // interceptor.
    int undos() const { return int(synthesizer.postedCodes.size()); }

    testsupport::LogCapture log;
    FakeClock clock;
    FakeAccessibilityTrust trust;
    FakeKeyTap tap;
    FakePasteboard pasteboard;
    ClipboardWriter clipboard{pasteboard};
    FakeKeySynthesizer synthesizer;
    FakeWorkspace workspace;
    QTemporaryDir dir;
    FakeTextRecognizer recognizer;
    ImageStore images{dir.path(), recognizer};
    PasteService pasteService{clipboard, synthesizer, workspace, clock, images};
    PasteKeyInterceptor interceptor{{clock, trust, tap, pasteService}};
    Questions questions;
    FakeAccessibilityTree tree;
    FakeProcessList processes;
    InlineWorkQueues queues;
    PasteUndo undo{{clock, workspace, synthesizer, tree, processes, "stashwell", queues}};
    QSignalSpy opens{&interceptor, &PasteKeyInterceptor::holdToOpen};
    QSignalSpy doubleCommands{&interceptor, &PasteKeyInterceptor::doubleCommandTapped};
    QSignalSpy doubleShifts{&interceptor, &PasteKeyInterceptor::doubleShiftTapped};
    QSignalSpy markups{&interceptor, &PasteKeyInterceptor::markupKeyPressed};
    QSignalSpy screenshotTexts{&interceptor, &PasteKeyInterceptor::screenshotTextKeyPressed};
    QSignalSpy terminalPastes{&interceptor, &PasteKeyInterceptor::terminalImagePasteRequested};
};

}  // namespace

// MARK: Ctrl+V

TEST(PasteKeyInterceptorTest, HoldingCtrlVOpensThePaletteAndAQuickOnePastesOnceAtTheRelease) {
    // `heldFor`: when V goes up; `keyUpSeen`: whether the release reaches the
    // tap (else only the key state says V is up).
    const struct Case {
        const char* name;
        double heldFor;
        bool keyUpSeen;
        int pastesAtRelease;  // pasted when the release came (or the grace ran out)
        int opens;
        // Null when the case expects no particular line, and the log is then not checked.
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
            // The key-up is lost: the key state changes but no event is delivered, so the
            // interceptor can learn of it only by looking.
            f.tap.down.remove(V);
            // Waits out the rest, so that threshold plus grace have passed since the press
            // whatever `heldFor` is. With 0.37 the check at the threshold finds V up, and the
            // paste follows when the grace ends.
            f.wait(PasteKeyInterceptor::holdThreshold + PasteKeyInterceptor::holdGrace - c.heldFor);
        }
        EXPECT_EQ(f.pastes(), c.pastesAtRelease);
        EXPECT_EQ(f.opens.count(), c.opens);
        EXPECT_TRUE(f.tap.decided.awaiting.empty());
        f.wait(2);
        EXPECT_EQ(f.pastes(), c.pastesAtRelease) << "nothing more later";
        EXPECT_EQ(f.opens.count(), c.opens);
        if (c.logged) {
            EXPECT_EQ(f.log.count(c.logged), 1);
        }
        if (f.pastes()) {
            // `value(0)` gives a default entry instead of failing on an empty list, so a paste
            // made by other means would show as a plain mismatch.
            EXPECT_EQ(f.synthesizer.postedCodes.value(0),
                      (FakeKeySynthesizer::CodePress{V, Qt::ControlModifier, 1}))
                << "the user's own key, pressed again";
        }
    }
}

// One look at the key state does not end a press. If V seems up at the threshold, nothing is
// decided until the grace has passed. V is down again by then, so the press counts as held and
// opens the palette.
TEST(PasteKeyInterceptorTest, TheHoldCheckLooksAgainAfterTheGraceWhenVSeemedUp) {
    Fixture f;
    f.interceptor.mode = PasteTrigger::holdCommandV;
    EXPECT_TRUE(f.press(V));
    f.tap.down.remove(V);  // the key state flickers
    f.wait(PasteKeyInterceptor::holdThreshold);
    EXPECT_EQ(f.opens.count(), 0);
    // Changes the state alone, with no second key-down: for the tap this is still the first press.
    f.tap.down.insert(V);
    f.wait(PasteKeyInterceptor::holdGrace);
    EXPECT_EQ(f.opens.count(), 1);
    // Its press was swallowed, so the release is too, though the palette has opened and nothing is
    // left to paste.
    EXPECT_TRUE(f.release(V));
    EXPECT_EQ(f.pastes(), 0);
}

// `commandV` opens the palette with no hold needed. `shortcutOnly` leaves the key alone unless an
// image can be pasted as a path in a terminal, and there it takes Ctrl+Shift+V while plain Ctrl+V
// still passes.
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
        // The two answers go together here: a case with an image is also a case with a terminal in
        // front.
        f.questions.terminal = c.imagePath;
        EXPECT_EQ(f.press(V, c.flags), c.pressSwallowed);
        // Adds both signals, so a press that reported either one too early fails.
        EXPECT_EQ(f.opens.count() + f.terminalPastes.count(), 0) << "reported after the key is let go";
        f.wait(0.1);
        EXPECT_EQ(f.release(V, c.flags), c.releaseSwallowed);
        // Longer than a hold takes, so a palette opened late by a stray timer would be counted as
        // well.
        f.wait(1);
        EXPECT_EQ(f.opens.count(), c.opens);
        EXPECT_EQ(f.pastes(), c.pastes);
        EXPECT_EQ(f.terminalPastes.count(), c.terminalPastes);
    }
}

// What a press means is settled when it starts. Modifiers and a visible palette can turn it away
// at that moment, but once it is accepted its repeats and its release are swallowed whatever has
// changed since.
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
    // The palette appears in the middle of the press. A new Ctrl+V would now pass, but this one is
    // carried to its end.
    f.questions.palette = true;
    EXPECT_TRUE(f.press(V, ctrl, true)) << "a repeat of the press in progress";
    EXPECT_TRUE(f.press(V, 0, true)) << "repeats after Ctrl went up";
    // Ctrl is already up and the palette is on screen, yet the release still ends the press with
    // its paste.
    EXPECT_TRUE(f.release(V, 0));
    EXPECT_EQ(f.pastes(), 1);

    // A fresh press while one is in progress means its release was lost.
    f.questions.palette = false;
    EXPECT_TRUE(f.press(V));
    // Not marked as a repeat, so it cannot belong to the press before it. The first press is
    // dropped without a paste, and the two presses together raise the count from 1 to 2.
    EXPECT_TRUE(f.press(V));
    EXPECT_EQ(f.log.count("[keys] missed a Ctrl+V key-up; starting over"), 1);
    EXPECT_TRUE(f.release(V));
    EXPECT_EQ(f.pastes(), 2);
}

// Two ways out of an ordinary quick paste: the shell keeps it and finishes it later, or asks for
// the image path instead. In both the interceptor itself pastes nothing at the release.
TEST(PasteKeyInterceptorTest, TheShellMayTakeOverThePasteOrTurnItIntoAnImagePath) {
    Fixture f;
    f.interceptor.mode = PasteTrigger::holdCommandV;
    f.questions.defer = true;
    f.press(V);
    f.release(V);
    EXPECT_EQ(f.pastes(), 0);
    // Stops the test if nothing was deferred, since the first element is called next.
    ASSERT_EQ(f.questions.deferred.size(), 1u);
    f.questions.deferred[0]();
    EXPECT_EQ(f.pastes(), 1);

    f.questions.defer = false;
    f.questions.imagePath = true;
    f.press(V);
    f.release(V);
    // Still the paste from the deferred part, so the second gesture ended in the path request
    // alone.
    EXPECT_EQ(f.pastes(), 1);
    EXPECT_EQ(f.terminalPastes.count(), 1);
}

// Ctrl+V has its own meaning in a terminal, so it must pass both quick and held. The gesture moves
// to Ctrl+Shift+V with the usual split at the hold threshold: 0.1 s replays the key and 0.5 s
// opens the palette.
TEST(PasteKeyInterceptorTest, InATerminalCtrlVPassesAndTheGestureSitsOnCtrlShiftV) {
    const struct Case {
        const char* name;
        KeyFlags flags;
        double heldFor;
        bool swallowed;
        int opens;
        // The key expected to be posted again, with Shift kept because the terminal pastes on that
        // combination. Empty when the press passes or opens the palette.
        std::optional<FakeKeySynthesizer::CodePress> replayed;
    } cases[] = {
        {"Ctrl+V, quick", ctrl, 0.1, false, 0, std::nullopt},
        {"Ctrl+V, held", ctrl, 0.5, false, 0, std::nullopt},
        {"Ctrl+Shift+V, quick", ctrl | shift, 0.1, true, 0,
         FakeKeySynthesizer::CodePress{V, Qt::ControlModifier | Qt::ShiftModifier, 1}},
        {"Ctrl+Shift+V, held", ctrl | shift, 0.5, true, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.interceptor.mode = PasteTrigger::holdCommandV;
        f.questions.terminal = true;
        EXPECT_EQ(f.press(V, c.flags), c.swallowed);
        f.wait(c.heldFor);
        EXPECT_EQ(f.release(V, c.flags), c.swallowed);
        f.wait(1);
        EXPECT_EQ(f.opens.count(), c.opens);
        // `posted` and `postedCodes` are separate records: a replay of the user's key appears in
        // the second and must leave the first empty.
        EXPECT_TRUE(f.synthesizer.posted.empty()) << "no paste keys of our own";
        EXPECT_EQ(f.synthesizer.postedCodes.isEmpty() ? std::nullopt
                                                      : std::optional(f.synthesizer.postedCodes.front()),
                  c.replayed);
    }
}

// Looks at the division from both sides: the codes the tap was given, and how many of three real
// presses then asked for an answer.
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
        {"paste undo", [](PasteKeyInterceptor& i) { i.undoEnabled = true; }, false, false, true},
        {"double taps only",
         [](PasteKeyInterceptor& i) { i.doubleCommandEnabled = i.doubleShiftEnabled = true; }, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.turnOn(f.interceptor);
        f.interceptor.reset();
        // The expected code falls back to 0, which means that no key is held back for this letter.
        EXPECT_EQ(f.tap.decided.v, c.v ? V : 0);
        EXPECT_EQ(f.tap.decided.d, c.d ? D : 0);
        EXPECT_EQ(f.tap.decided.z, c.z ? Z : 0);
        for (std::uint32_t key : {V, D, Z}) f.press(key);
        // No key is released in the loop, so the sum counts presses alone. For "hold Ctrl+V" it is
        // 1 + 0 + 0.
        EXPECT_EQ(f.tap.decisions, int(c.v) + int(c.d) + int(c.z)) << "the others are only seen";
    }
}

// MARK: Ctrl+Shift+V, Ctrl+D, Ctrl+Z, the screenshot keys

TEST(PasteKeyInterceptorTest, CtrlShiftVPastesAFreshScreenshotsTextOnlyWhenEverythingAgrees) {
    // The first row meets every condition and each row below changes just one of them, so a
    // failure points to the check that broke.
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
        // Press and release share one fate. Otherwise the application would see a key-up without
        // its key-down, or a key that never comes up.
        EXPECT_EQ(f.release(V, c.flags), c.acted);
        // The signal is read after due work has run, because a gesture is reported once its key is
        // let go.
        f.wait(0);
        EXPECT_EQ(f.screenshotTexts.count(), c.acted ? 1 : 0);
        EXPECT_EQ(f.log.count("[keys] Ctrl+Shift+V with a screenshot on the clipboard: pasting its text"),
                  c.acted ? 1 : 0);
    }
}

// The arming is a moment on the clock, and the first Ctrl+D that acts uses it up.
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
        // The end does not belong to the window. With `armedFor` 0 the moment equals the present
        // time, and Ctrl+D passes.
        f.interceptor.markupArmedUntil = f.clock.uptime() + c.armedFor;
        f.questions.palette = c.palette;
        EXPECT_EQ(f.press(D, c.flags), c.acted);
        EXPECT_EQ(f.release(D, c.flags), c.acted);
        f.wait(0);
        EXPECT_EQ(f.markups.count(), c.acted ? 1 : 0);
        EXPECT_EQ(f.log.count("[keys] Ctrl+D after screenshot: opening markup"), c.acted ? 1 : 0);
        if (c.acted) {
            // The clock has not moved since the first press, so two seconds of the window are
            // left. What refuses this one is that the first press used the arming up.
            EXPECT_FALSE(f.press(D)) << "a second Ctrl+D is the application's";
        }
    }
}

// First the conditions of a working undo, with one changed in each row, then what makes a plan go
// away, and last an interceptor without an undo.
TEST(PasteKeyInterceptorTest, CtrlZUndoesAnArmedPasteAndAnythingElseDropsThePlan) {
    const struct Case {
        const char* name;
        bool enabled, armed, palette;
        KeyFlags flags;
        bool acted;
    } cases[] = {
        {"armed", true, true, false, ctrl, true},
        {"turned off", false, true, false, ctrl, false},
        {"not armed", true, false, false, ctrl, false},
        {"palette on screen", true, true, true, ctrl, false},
        {"with Shift", true, true, false, ctrl | shift, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.interceptor.undoEnabled = c.enabled;
        // Arming is independent of `undoEnabled`, so the "turned off" case has a real plan that
        // the key must not carry out.
        if (c.armed) f.armUndo();
        f.questions.palette = c.palette;
        EXPECT_EQ(f.press(Z, c.flags), c.acted);
        EXPECT_EQ(f.undos(), 0) << "undone once the key is let go";
        EXPECT_EQ(f.release(Z, c.flags), c.acted);
        f.wait(0);
        // Stops on a mismatch, as the first entry is read next.
        ASSERT_EQ(f.undos(), c.acted ? 1 : 0);
        if (c.acted) {
            // A single entry whose last number, 5, is the number of presses: "hello" has five
            // characters.
            EXPECT_EQ(f.synthesizer.postedCodes[0], (FakeKeySynthesizer::CodePress{22, Qt::NoModifier, 5}));
        }
        // Holds in every row. The undo uses its plan, and a Ctrl+Z that is refused or passed on
        // drops it, so a later Ctrl+Z cannot remove text typed since.
        EXPECT_FALSE(f.undo.plan) << "used or dropped";
    }

    // The plan runs out with its time, and goes when the user moves on:
    // other keys, decided or only seen, and mouse buttons drop it.
    const struct {
        const char* name;
        std::function<void(Fixture&)> moveOn;
    } movesOn[] = {
        {"too late", [](Fixture& f) { f.wait(PasteUndo::armedSeconds); }},
        {"decided key", [](Fixture& f) { f.press(V); }},
        {"typed key", [](Fixture& f) { f.press(C, 0); }},
        {"mouse button", [](Fixture& f) { f.mouse(); }},
    };
    for (const auto& m : movesOn) {
        SCOPED_TRACE(m.name);
        Fixture f;
        f.interceptor.undoEnabled = true;
        f.armUndo();
        m.moveOn(f);
        // The gesture is on and a plan was armed, so Z passes because of the step before it and
        // nothing else.
        EXPECT_FALSE(f.press(Z));
        f.wait(0);
        EXPECT_EQ(f.undos(), 0);
    }

    Fixture f;
    f.interceptor.undoEnabled = true;
    f.armUndo();
    // Taken away after arming, which shows that the interceptor asks the undo at each press and
    // copes with having none.
    f.interceptor.undo = nullptr;  // no undo: Ctrl+Z is left alone
    EXPECT_FALSE(f.press(Z));
}

// The tap sees these keys but leaves them to the desktop, so press and release both come back
// unswallowed. Ctrl is reported in the signal, Shift makes no difference, and Alt, Super or
// auto-repeat keep it silent.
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
        // A wrong count ends the test here, before the first signal is taken apart.
        ASSERT_EQ(screenshots.count(), c.announced);
        if (c.announced) {
            EXPECT_EQ(screenshots.at(0).at(0).toBool(), c.controlHeld);
        }
    }
}

// MARK: double taps

TEST(PasteKeyInterceptorTest, DoubleCtrlTimings) {
    // Each step: wait, then do. 'd'/'u' Ctrl down/up, 'c' the C key, 's'
    // Ctrl down with Shift held, 'm' a mouse button, 'k' a key typed where
    // the tap cannot see it (only the system's last key-down moves).
    const struct Case {
        const char* name;
        // The number is the wait before the action, not a time from the start. {0.1, 'u'}, {0.35,
        // 'd'} means Ctrl up after 0.1 s and down again 0.35 s later.
        std::vector<std::pair<double, char>> steps;
        // A detected pair is used up. Of three taps the third stands alone, which gives 1. Of four
        // the last two form a second pair, which gives 2, and that case ends on a press because
        // detection does not wait for the release.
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
                    // The event carries Shift beside Ctrl, which disqualifies the second tap
                    // although its timing is good.
                    f.ctrlDown(shift);
                    break;
                case 'u':
                    f.ctrlUp();
                    break;
                case 'c':
                    f.press(C, 0), f.release(C, 0);
                    break;
                case 'k':
                    // No event is delivered, so the interceptor can notice this key only by
                    // comparing the time of the last key-down with its own taps.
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

// One interceptor goes through all the parts. The first gives the one detection, so every later
// check expects the count to stay at 1. The waits of a second keep the taps of one part from
// pairing with those of the next.
TEST(PasteKeyInterceptorTest, DoubleCtrlAcrossBothKeysOtherModifiersAndSecureInput) {
    Fixture f;
    f.interceptor.doubleCommandEnabled = true;
    // Left tap, right tap.
    f.ctrlDown();
    f.wait(0.1);
    f.ctrlUp();
    f.wait(0.1);
    // The right Ctrl completes the pair begun on the left one, and already at its press.
    f.modifier(ControlR, ctrl, ctrl);
    EXPECT_EQ(f.doubleCommands.count(), 1);
    f.modifier(ControlR, ctrl, 0);

    // Another modifier between the taps cancels.
    f.wait(1);
    f.ctrlDown();
    f.wait(0.1);
    f.ctrlUp();
    f.modifier(AltL, alt, alt);
    f.modifier(AltL, alt, 0);
    f.ctrlDown();
    EXPECT_EQ(f.doubleCommands.count(), 1);
    // Completes a short tap that could begin a new pair. The CapsLock event right after it is what
    // keeps the next Ctrl press from finishing one.
    f.ctrlUp();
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
    f.tap.lastKeyDown = f.clock.uptime();
    // The second press comes 0.4 s after the first release, with the unseen key 0.35 s before it.
    f.wait(0.35);
    f.ctrlDown();
    EXPECT_EQ(f.doubleCommands.count(), 1);
    f.ctrlUp();
    f.wait(0.5);
    f.ctrlDown();
    f.wait(0.1);
    f.ctrlUp();
    f.wait(0.1);
    // The two taps lie 0.2 s apart, close enough for a pair, so the key time set between them is
    // the reason for the refusal. The logged line carries the secure input state of this moment,
    // hence `false`.
    f.tap.secureInput = false;
    f.tap.lastKeyDown = f.clock.uptime();
    f.wait(0.1);
    f.ctrlDown();
    EXPECT_EQ(f.doubleCommands.count(), 1);
    EXPECT_EQ(f.log.count("[keys] double Ctrl ignored: key pressed between taps secureInput=false"), 1);

    f.interceptor.doubleCommandEnabled = false;
    f.wait(1);
    // Two taps of 0.1 s with 0.1 s between them would be a double tap with the gesture on, so the
    // unchanged count shows that the setting is obeyed.
    for (int i = 0; i < 2; ++i) f.ctrlDown(), f.wait(0.1), f.ctrlUp(), f.wait(0.1);
    EXPECT_EQ(f.doubleCommands.count(), 1);
}

// Shift is used all the time in typing, so timing between the taps is not enough: a first press
// 0.2 s after a typed key is refused, and one a full second after it counts.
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
        // Gives the tap a real last key-down, from which `typedBefore` is then measured.
        f.press(C, 0);
        f.release(C, 0);
        f.wait(c.typedBefore);
        for (int tap = 0; tap < 2; ++tap) {
            // The held modifiers are part of every event, on the way up as well, as if they had
            // been down before the first tap.
            f.modifier(ShiftL, shift, shift | c.held);
            f.wait(0.1);
            f.modifier(ShiftL, shift, c.held);
            // The gap belongs between the taps. Nothing is waited for after the second one.
            if (tap == 0) f.wait(c.gap);
        }
        EXPECT_EQ(f.doubleShifts.count(), c.detected);
        EXPECT_EQ(f.log.count("[keys] double Shift detected"), c.detected);
    }
}

// MARK: the tap

TEST(PasteKeyInterceptorTest, InstallWaitsForTrustAndRetriesWhileNeeded) {
    Fixture f;  // installed, trusted
    EXPECT_TRUE(f.interceptor.isInstalled());
    EXPECT_EQ(f.log.count("[keys] event tap installed mode=shortcutOnly doubleCommand=false"), 1);
    f.interceptor.install();
    // The count includes the install by the fixture, so a repeated call has not touched the tap.
    EXPECT_EQ(f.tap.installs, 1) << "a second install does nothing";
    f.interceptor.stop();
    EXPECT_FALSE(f.tap.isInstalled());

    f.trust.trusted = false;
    // Turned on before installing, so that lack of trust is the one thing that keeps the tap away.
    f.interceptor.mode = PasteTrigger::holdCommandV;
    f.interceptor.install();
    EXPECT_EQ(f.log.count("[keys] tap waiting for Accessibility permission"), 1);
    // Spans more than one retry, each of which must leave the tap alone while trust is missing.
    f.wait(PasteKeyInterceptor::retryInterval * 2);
    EXPECT_FALSE(f.interceptor.isInstalled());
    // Trust arrives while no gesture needs the tap: the timer leaves it.
    f.interceptor.mode = PasteTrigger::shortcutOnly;
    f.trust.trusted = true;
    f.wait(PasteKeyInterceptor::retryInterval);
    EXPECT_FALSE(f.interceptor.isInstalled());
    // Nothing calls `install()` here. The timer has outlived the round in which no gesture needed
    // the tap and picks up the new setting by itself.
    f.interceptor.doubleShiftEnabled = true;
    f.wait(PasteKeyInterceptor::retryInterval);
    EXPECT_TRUE(f.interceptor.isInstalled());
    EXPECT_EQ(f.clock.pending(), 0) << "the retries ended";

    // A display that cannot give a tap: retried the same way.
    f.interceptor.stop();
    // Trust is in place this time, so the failure and its warning come from the tap.
    f.tap.canInstall = false;
    f.interceptor.install();
    EXPECT_EQ(f.log.count("[keys] warning: tapCreate failed"), 1);
    f.tap.canInstall = true;
    f.wait(PasteKeyInterceptor::retryInterval);
    EXPECT_TRUE(f.interceptor.isInstalled());
}

// Stopping in the middle of a press must leave nothing behind: no release awaited, no hold check
// and no later paste. V stays down in the key state, so a check that was still pending would open
// the palette.
TEST(PasteKeyInterceptorTest, StopResetsAPressInProgressAndLaterKeysReachNobody) {
    Fixture f;
    f.interceptor.mode = PasteTrigger::holdCommandV;
    f.press(V);
    f.interceptor.stop();
    EXPECT_TRUE(f.interceptor.shared.awaitingKeyUp().empty());
    // Far beyond the threshold, as 0.5 s is enough for a hold.
    f.wait(1);
    EXPECT_EQ(f.opens.count(), 0) << "the hold check went with the reset";
    EXPECT_FALSE(f.press(V));
    EXPECT_EQ(f.pastes(), 0);
}

// Key codes come from the layout: the letters from the synthesizer, Print from the tap. Both are
// changed before the signal, since it is the signal that makes the interceptor read them again.
TEST(PasteKeyInterceptorTest, TheLayoutDecidesWhichKeysAreVDZAndTheScreenshotKey) {
    Fixture f;
    f.interceptor.mode = PasteTrigger::holdCommandV;
    f.synthesizer.layout = {{QChar('v'), 60}, {QChar('d'), 26}};  // no key types "z"
    f.tap.layout[Qt::Key_Print] = 111;
    // The installed tap has been given keys before, so later counts are compared with this one.
    const int changes = f.tap.keyChanges;
    emit f.tap.layoutChanged();
    const KeyTapShared::Keys keys = f.interceptor.shared.keys();
    EXPECT_EQ(keys.v, 60u);
    EXPECT_EQ(keys.d, 26u);
    // A layout without the letter leaves the default code in place rather than no key at all.
    EXPECT_EQ(keys.z, KeyTapShared::defaultZ);
    EXPECT_EQ(keys.screenshot, 111u);
    EXPECT_EQ(f.tap.keyChanges, changes + 1);
    EXPECT_EQ(f.tap.decided.v, 60u);
    EXPECT_TRUE(f.press(60));
    EXPECT_FALSE(f.press(V, 0)) << "the old key is just a key now";
    emit f.tap.layoutChanged();
    // Swallowing key 60 changed the set of awaited releases, which is the second change. The
    // repeated signal brings the same codes, and the tap is not told again.
    EXPECT_EQ(f.tap.keyChanges, changes + 2) << "awaiting the new key's release, nothing else";
}

// The starting point is `shortcutOnly` with every setting off, where the tap is not needed. Each
// need is then switched on by itself and off again before the next.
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
    // Connecting to the signal is itself a need: with all gestures off, screenshots could not be
    // announced without the tap.
    QObject listener;
    QObject::connect(&f.interceptor, &PasteKeyInterceptor::screenshotShortcutPressed, &listener, [] {});
    EXPECT_TRUE(f.interceptor.needsTap());
}
