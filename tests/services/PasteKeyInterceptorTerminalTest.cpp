// The key gestures where a terminal is in front or the shell has its say:
// Ctrl+V stays the terminal's, the gesture sits on Ctrl+Shift+V, a picture
// may paste as its file path, and Ctrl+Z right after a paste takes it back.
#include <gtest/gtest.h>

#include "services/PasteKeyInterceptorFixture.h"

using namespace pastekeytest;

// Sends key events through the fake tap and checks three outcomes: whether the key was swallowed,
// which keys the synthesizer posted, and which signals were sent. The answers in `questions` are
// set before a press and steer where it leads: to a paste, a deferred paste, an image path or
// nothing. A quick paste gesture is settled at the release, while a held one opens the palette.
// Undo needs a plan armed beforehand, which one matching Ctrl+Z uses up and other input drops.
TEST(PasteKeyInterceptorTest, TheShellMayTakeOverThePasteOrTurnItIntoAnImagePath) {
    Fixture f;
    f.interceptor.mode = PasteTrigger::holdCommandV;
    f.questions.defer = true;
    f.press(V);
    f.release(V);
    EXPECT_EQ(f.pastes(), 0);
    ASSERT_EQ(f.questions.deferred.size(), 1u);
    // The deferred paste happens when the shell runs the continuation it was handed.
    f.questions.deferred[0]();
    EXPECT_EQ(f.pastes(), 1);

    f.questions.defer = false;
    f.questions.imagePath = true;
    f.press(V);
    // The count stays at 1 from before: the image path request replaces the paste.
    f.release(V);
    EXPECT_EQ(f.pastes(), 1);
    EXPECT_EQ(f.terminalPastes.count(), 1);
}

// Ctrl+V passes however long it is held. With Shift, a quick press is swallowed and then replayed
// with the same modifiers, and a held one opens the palette.
TEST(PasteKeyInterceptorTest, InATerminalCtrlVPassesAndTheGestureSitsOnCtrlShiftV) {
    const struct Case {
        const char* name;
        KeyFlags flags;
        double heldFor;
        bool swallowed;
        int opens;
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
        // Time for a late hold check or replay to show itself.
        f.wait(1);
        EXPECT_EQ(f.opens.count(), c.opens);
        EXPECT_TRUE(f.synthesizer.posted.empty()) << "no paste keys of our own";
        // An empty list becomes `nullopt`, so one comparison covers both a replayed key and none.
        EXPECT_EQ(f.synthesizer.postedCodes.isEmpty() ? std::nullopt
                                                      : std::optional(f.synthesizer.postedCodes.front()),
                  c.replayed);
    }
}

// Each row after the first spoils one condition of a working undo.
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
        if (c.armed) f.armUndo();
        f.questions.palette = c.palette;
        EXPECT_EQ(f.press(Z, c.flags), c.acted);
        EXPECT_EQ(f.undos(), 0) << "undone once the key is let go";
        EXPECT_EQ(f.release(Z, c.flags), c.acted);
        f.wait(0);
        ASSERT_EQ(f.undos(), c.acted ? 1 : 0);
        if (c.acted) {
            EXPECT_EQ(f.synthesizer.postedCodes[0], (FakeKeySynthesizer::CodePress{22, Qt::NoModifier, 5}));
        }
        // Holds for refused presses too: a Ctrl+Z that is passed on still costs the plan.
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
        // Undo is on and was armed, so the step in `moveOn` is what lets this Z pass.
        EXPECT_FALSE(f.press(Z));
        f.wait(0);
        EXPECT_EQ(f.undos(), 0);
    }

    Fixture f;
    f.interceptor.undoEnabled = true;
    f.armUndo();
    // Detached after arming, so a plan made earlier cannot act through the interceptor any more.
    f.interceptor.setUndo(nullptr);  // no undo: Ctrl+Z is left alone
    EXPECT_FALSE(f.press(Z));
}
