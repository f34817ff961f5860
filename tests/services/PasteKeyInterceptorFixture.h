#pragma once
// What the key gestures' tests share: the interceptor on a virtual clock
// with the fake tap, the shell's answers to its questions, and keys pressed
// and released through the tap as the real tap routes them (decided or
// observed). The X key codes are a US keyboard's.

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

namespace pastekeytest {

using namespace stashwell;

// X key codes of a US keyboard.
constexpr std::uint32_t V = 55, D = 40, Z = 52, C = 54, Print = 107;
constexpr std::uint32_t ControlL = 37, ControlR = 105, ShiftL = 50, AltL = 64, CapsLock = 66;
constexpr KeyFlags ctrl = keyFlag::control, shift = keyFlag::shift, alt = keyFlag::alt,
                   super = keyFlag::super;

struct Questions final : KeyGestureQuestions {
    bool palette = false;
    bool screenshotTextArmed = false;
    bool defer = false;
    bool imagePath = false;
    bool terminal = false;
    std::vector<std::function<void()>> deferred;
    bool isPaletteVisible() override { return palette; }
    bool isScreenshotTextArmed() override { return screenshotTextArmed; }
    bool deferPaste(std::function<void()> continuation) override {
        if (!defer) return false;
        deferred.push_back(std::move(continuation));
        return true;
    }
    bool shouldPasteImagePath() override { return imagePath; }
    bool isTerminalInFront() override { return terminal; }
};

inline const RunningApplication terminal{10, "org.gnome.Terminal", "Terminal", "gnome-terminal-server", 1};

struct Fixture {
    Fixture() {
        interceptor.setQuestions(&questions);
        interceptor.setUndo(&undo);
        interceptor.install();
    }
    // The undo goes before the interceptor that listens to it.
    ~Fixture() { interceptor.setUndo(nullptr); }

    // Delivers a key the user presses now; true when it was swallowed.
    bool press(std::uint32_t code, KeyFlags flags = ctrl, bool autorepeat = false) {
        tap.down.insert(code);
        tap.lastKeyDown = clock.uptime();
        return tap.deliver({KeyEventType::keyDown, code, flags, autorepeat, 0});
    }
    bool release(std::uint32_t code, KeyFlags flags = ctrl) {
        tap.down.remove(code);
        return tap.deliver({KeyEventType::keyUp, code, flags, false, 0});
    }
    // A modifier key goes down or up; `flags` are the modifiers held after it.
    void modifier(std::uint32_t code, KeyFlags key, KeyFlags flags) {
        tap.deliver({KeyEventType::modifiersChanged, code, flags, false, key});
    }
    void ctrlDown(KeyFlags others = 0) { modifier(ControlL, ctrl, ctrl | others); }
    void ctrlUp(KeyFlags others = 0) { modifier(ControlL, ctrl, others); }
    void shiftDown() { modifier(ShiftL, shift, shift); }
    void shiftUp() { modifier(ShiftL, shift, 0); }
    void mouse() { tap.deliver({KeyEventType::mouseDown, 0, 0, false, 0}); }
    void wait(double seconds) { clock.advance(seconds); }
    // Our own paste keys, and the user's V keys pressed again.
    int pastes() const {
        int replayed = 0;
        for (const FakeKeySynthesizer::CodePress& press : synthesizer.postedCodes)
            replayed += press.keyCode == V;
        return int(synthesizer.posted.size()) + replayed;
    }
    // A paste of five characters into the terminal in front, which undo
    // takes back with as many BackSpace presses.
    void armUndo() {
        workspace.front = terminal;
        undo.enabled = true;
        undo.arm(terminal, "hello");
    }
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
    InlineWorkQueue recognition;
    ImageStore images{dir.path(), recognizer, recognition};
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

}  // namespace pastekeytest
