// What the key gestures cost per key event, and what holding a key back
// costs the user on a real X server.
// - The state machines alone (virtual clock, fake tap): each event must be
//   decided in well under a millisecond, since the keyboard waits meanwhile.
// - With DISPLAY set (for example under tests/support/with-display.sh): the
//   real tap, interceptor, paste service and XTest synthesizer in this
//   process, a window of ours with the focus, and the user typing through
//   XTest on a connection of its own. Measured: how long a held-back key
//   takes to reach the window against a key that is not held back, and the
//   time from the key-down of a quick Ctrl+V (released as soon as its press
//   was decided) to our synthetic paste reaching the window, and what a
//   Ctrl+Z in another application waits with paste undo on, held back (in
//   the seconds after a paste of ours) and not (at any other time).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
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
#include "platform/linux/QtClock.h"
#include "platform/linux/X11KeyTap.h"
#include "platform/linux/XTestKeySynthesizer.h"
#include "services/ClipboardWriter.h"
#include "services/ImageStore.h"
#include "services/PasteKeyInterceptor.h"
#include "services/PasteService.h"
#include "services/PasteUndo.h"
#include "support/LatencyStats.h"

// Xlib after Qt: its macros (None, Bool) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace stashwell;

namespace {

constexpr std::uint32_t V = 55, C = 54, Print = 107, ControlL = 37;

// The interceptor with everything it stands on, over the given clock,
// synthesizer and tap.
struct Gestures {
    Gestures(Clock& clock, KeySynthesizer& keys, KeyTap& tap)
        : pasteService(clipboard, keys, workspace, clock, images),
          undo({clock, workspace, undoKeys, tree, processes, QStringLiteral("stashwell"), queues}),
          interceptor({clock, trust, tap, pasteService}) {
        interceptor.mode = PasteTrigger::holdCommandV;
        interceptor.doubleCommandEnabled = true;
        interceptor.doubleShiftEnabled = true;
        interceptor.markupEnabled = true;  // Ctrl+D is held back (and passed, with no screenshot)
        QObject::connect(&interceptor, &PasteKeyInterceptor::screenshotShortcutPressed, [](bool) {});
        undo.enabled = true;  // Ctrl+Z is held back while a paste can be taken back
        interceptor.undoEnabled = true;
        interceptor.setUndo(&undo);
        interceptor.reset();  // takes the keys of the gestures that are on
        interceptor.resolveKeyCodes();
        interceptor.install();
    }
    FakeAccessibilityTrust trust;
    FakePasteboard pasteboard;
    ClipboardWriter clipboard{pasteboard};
    FakeWorkspace workspace;
    QTemporaryDir dir;
    FakeTextRecognizer recognizer;
    InlineWorkQueue recognition;
    ImageStore images{dir.path(), recognizer, recognition};
    PasteService pasteService;
    FakeKeySynthesizer undoKeys;
    FakeAccessibilityTree tree;
    FakeProcessList processes;
    InlineWorkQueues queues;
    PasteUndo undo;
    PasteKeyInterceptor interceptor;
};

struct Virtual {
    FakeClock clock;
    FakeKeySynthesizer keys;
    FakeKeyTap tap;
    Gestures gestures{clock, keys, tap};
    KeyEvent key(KeyEventType type, std::uint32_t code, KeyFlags flags) {
        return {type, code, flags, false, 0};
    }
};

// A quick Ctrl+V: its press and its release, which pastes.
void BM_DecideQuickCtrlV(benchmark::State& state) {
    Virtual v;
    const KeyEvent down = v.key(KeyEventType::keyDown, V, keyFlag::control);
    const KeyEvent up = v.key(KeyEventType::keyUp, V, keyFlag::control);
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.gestures.interceptor.decide(down));
        benchmark::DoNotOptimize(v.gestures.interceptor.decide(up));
        if (v.keys.posted.size() > 1000) v.keys.posted.clear();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_DecideQuickCtrlV);

void BM_DecideScreenshotKey(benchmark::State& state) {
    Virtual v;
    const KeyEvent down = v.key(KeyEventType::keyDown, Print, 0);
    for (auto _ : state) benchmark::DoNotOptimize(v.gestures.interceptor.decide(down));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecideScreenshotKey);

// A typed key, pressed and released: only seen.
void BM_ObserveTypedKey(benchmark::State& state) {
    Virtual v;
    const KeyEvent down = v.key(KeyEventType::keyDown, C, 0);
    const KeyEvent up = v.key(KeyEventType::keyUp, C, 0);
    for (auto _ : state) {
        v.gestures.interceptor.observe(down);
        v.gestures.interceptor.observe(up);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ObserveTypedKey);

// A double tap of Ctrl: four modifier changes through both tap machines.
void BM_ObserveDoubleCtrl(benchmark::State& state) {
    Virtual v;
    KeyEvent down{KeyEventType::modifiersChanged, ControlL, keyFlag::control, false, keyFlag::control};
    KeyEvent up{KeyEventType::modifiersChanged, ControlL, 0, false, keyFlag::control};
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            v.gestures.interceptor.observe(down);
            v.clock.advance(0.05);
            v.gestures.interceptor.observe(up);
            v.clock.advance(0.05);
        }
        v.clock.advance(1);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_ObserveDoubleCtrl);

// What the tap's thread asks of every key event before handing it over.
void BM_NeedsSyncDecision(benchmark::State& state) {
    KeyTapShared shared;
    const KeyEvent typed{KeyEventType::keyDown, C, 0, false, 0};
    for (auto _ : state) benchmark::DoNotOptimize(shared.needsSyncDecision(typed));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NeedsSyncDecision);

// MARK: on a real X server

// The user typing through XTest, and a window of ours with the focus.
struct Desk {
    Desk() {
        window = XCreateSimpleWindow(target, DefaultRootWindow(target), 0, 0, 200, 100, 0, 0, 0);
        XSelectInput(target, window, KeyPressMask | StructureNotifyMask);
        XMapWindow(target, window);
        for (XEvent event;;) {
            XNextEvent(target, &event);
            if (event.type == MapNotify) break;
        }
        XSetInputFocus(target, window, RevertToPointerRoot, CurrentTime);
        XSync(target, False);
        v = XKeysymToKeycode(user, XK_v);
    }
    ~Desk() {
        XCloseDisplay(user);
        XCloseDisplay(target);
    }
    void key(KeySym sym, bool press) {
        XTestFakeKeyEvent(user, XKeysymToKeycode(user, sym), press, CurrentTime);
        XFlush(user);
    }
    // Turns the main loop until a press of the key reaches the window.
    void waitForPress(KeyCode code) {
        for (;;) {
            QCoreApplication::processEvents();
            while (XPending(target) > 0) {
                XEvent event;
                XNextEvent(target, &event);
                if (event.type == KeyPress && event.xkey.keycode == code) return;
            }
        }
    }
    void waitUntil(const std::function<bool()>& condition) {
        while (!condition()) QCoreApplication::processEvents();
    }

    Display* user = XOpenDisplay(nullptr);
    Display* target = XOpenDisplay(nullptr);
    Window window = 0;
    KeyCode v = 0;
};

// Set by bench/app/key_latency.sh: the real program runs on this display
// and holds the keys, so this process must not tap them too.
bool programRuns() { return !qEnvironmentVariableIsEmpty("STASHWELL_BENCH_PROGRAM_RUNS"); }

// The gestures in this process, on the display.
struct OnX : Desk {
    static OnX* shared() {
        static std::unique_ptr<OnX> instance = [] {
            std::unique_ptr<OnX> made;
            if (!qEnvironmentVariableIsEmpty("DISPLAY") && !programRuns()) made = std::make_unique<OnX>();
            return made;
        }();
        return instance.get();
    }

    QtClock clock;
    XTestKeySynthesizer keys;
    X11KeyTap tap{clock, keys.ownEvents()};
    Gestures gestures{clock, keys, tap};
};

// Times `measured` once per iteration after an untimed `prepare`, and
// reports the median and 99th percentile.
template <typename Prepare, typename Measured, typename After>
void timeEach(benchmark::State& state, Prepare prepare, Measured measured, After after) {
    std::vector<double> ms;
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        measured();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        ms.push_back(took.count() * 1000);
        after();
    }
    const benchsupport::Latency latency = benchsupport::summarise(std::move(ms));
    state.counters["median_ms"] = latency.medianMs;
    state.counters["p99_ms"] = latency.p99Ms;
}

// From the user's key-down to the window, for a key that is held back and
// passed (Ctrl+D with no screenshot to mark up) and for one that is not
// (Ctrl+C).
void keyToWindow(benchmark::State& state, bool heldBack) {
    OnX* x = OnX::shared();
    if (!x) return state.SkipWithError("no DISPLAY, or the program runs");
    const KeySym sym = heldBack ? XK_d : XK_c;
    const KeyCode code = XKeysymToKeycode(x->user, sym);
    timeEach(
        state, [&] { x->key(XK_Control_L, true); },
        [&] {
            x->key(sym, true);
            x->waitForPress(code);
        },
        [&] {
            x->key(sym, false);
            x->key(XK_Control_L, false);
        });
}
void BM_HeldBackKeyToWindow(benchmark::State& state) { keyToWindow(state, true); }
void BM_PlainKeyToWindow(benchmark::State& state) { keyToWindow(state, false); }
BENCHMARK(BM_HeldBackKeyToWindow)->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();
BENCHMARK(BM_PlainKeyToWindow)->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();

// From the key-down of Ctrl+Z in another application (the window of ours
// stands for it) to that window, with paste undo on: held back in the
// seconds after a paste of ours (which went to some other application, so
// the key is passed), not held back at any other time.
void ctrlZToWindow(benchmark::State& state, bool heldBack) {
    OnX* x = OnX::shared();
    if (!x) return state.SkipWithError("no DISPLAY, or the program runs");
    PasteUndo& undo = x->gestures.undo;
    PasteKeyInterceptor& keys = x->gestures.interceptor;
    const KeyCode code = XKeysymToKeycode(x->user, XK_z);
    bool takenAsMeant = true;
    timeEach(
        state,
        [&] {
            undo.plan.reset();
            if (heldBack) {
                undo.plan = PasteUndo::Backspace{1};
                undo.pid = -1;
                undo.armedUntil = x->clock.uptime() + 60;
            }
            keys.reset();
            takenAsMeant = takenAsMeant && keys.shared.taken().z == heldBack;
            // The grab follows on the tap's thread.
            for (int turn = 0; turn < 10; ++turn) {
                QCoreApplication::processEvents();
                QThread::msleep(1);
            }
            x->key(XK_Control_L, true);
        },
        [&] {
            x->key(XK_z, true);
            x->waitForPress(code);
        },
        [&] {
            x->key(XK_z, false);
            x->key(XK_Control_L, false);
        });
    if (!takenAsMeant) state.SkipWithError("Ctrl+Z was not held back as meant");
}
void BM_CtrlZToWindowHeldBack(benchmark::State& state) { ctrlZToWindow(state, true); }
void BM_CtrlZToWindowNotHeldBack(benchmark::State& state) { ctrlZToWindow(state, false); }
BENCHMARK(BM_CtrlZToWindowHeldBack)->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();
BENCHMARK(BM_CtrlZToWindowNotHeldBack)->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();

// From the key-down of a quick Ctrl+V to our synthetic paste in the window;
// V goes up as soon as its press was decided, so the time is the gesture's
// own cost on top of how long the user holds the key.
void BM_QuickCtrlVToPaste(benchmark::State& state) {
    OnX* x = OnX::shared();
    if (!x) return state.SkipWithError("no DISPLAY, or the program runs");
    PasteKeyInterceptor& interceptor = x->gestures.interceptor;
    const auto vAwaited = [&] { return !interceptor.shared.awaitingKeyUp().empty(); };
    timeEach(
        state,
        [&] {
            x->waitUntil([&] { return !vAwaited(); });
            x->key(XK_Control_L, true);
        },
        [&] {
            x->key(XK_v, true);
            x->waitUntil(vAwaited);
            x->key(XK_v, false);
            x->waitForPress(x->v);
        },
        [&] { x->key(XK_Control_L, false); });
}
BENCHMARK(BM_QuickCtrlVToPaste)->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();

// The same with the real program (bench/app/key_latency.sh): Ctrl+V down
// and up back to back, timed from the key-down to the program's paste
// reaching the window.
void BM_ProgramQuickCtrlVToPaste(benchmark::State& state) {
    if (!programRuns()) return state.SkipWithError("the program does not run (bench/app/key_latency.sh)");
    static Desk desk;
    timeEach(
        state,
        [&] {
            QThread::msleep(50);  // the previous paste has gone by
            desk.key(XK_Control_L, true);
        },
        [&] {
            desk.key(XK_v, true);
            desk.key(XK_v, false);
            desk.waitForPress(desk.v);
        },
        [&] { desk.key(XK_Control_L, false); });
}
BENCHMARK(BM_ProgramQuickCtrlVToPaste)->Unit(benchmark::kMillisecond)->Iterations(200)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    // The X measurements use connections of their own; Qt needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Lines are still made, as the program makes them, but not printed.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
