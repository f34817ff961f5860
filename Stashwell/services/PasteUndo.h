#pragma once
// Takes back a paste we made into another application when the user presses
// Ctrl+Z within 15 s. The plan is made just before the synthetic paste: in a
// terminal, as many BackSpace presses as the pasted text has characters; in
// an ordinary text field, through the accessibility tree, the field, where
// the paste goes and the text it replaces, to be put back. Browsers and
// Electron applications get no plan: their own Ctrl+Z is better at it.
//
// The key interceptor asks isArmed() when Ctrl+Z goes down, schedules
// performUndo() on the main loop when it is, and clears `plan` on any other
// key-down and every mouse-down. Main thread only; the accessibility tree is
// asked on a worker of its own, so a slow application never holds up the
// main thread (nor the keyboard, which waits for it on held-back keys).
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "platform/AccessibilityTree.h"
#include "platform/Workspace.h"

namespace stashwell {

class Clock;
class KeySynthesizer;
class ProcessList;
class ScheduledWork;
class WorkQueue;
class WorkQueues;

class PasteUndo {
public:
    static constexpr double armedSeconds = 15;
    // Longer texts are not taken back key by key in a terminal.
    static constexpr qsizetype maxBackspaces = 500;
    // Longer fields are not read whole before every paste.
    static constexpr qsizetype maxFieldLength = 500'000;
    // The BackSpace key's code on a standard (evdev) keyboard, used when the
    // layout does not say.
    static constexpr std::uint32_t defaultBackspaceKey = 22;
    // How long a paste waits for the field to be read: past it the paste
    // goes without a plan (Ctrl+Z then reaches the application).
    static constexpr double planBudgetSeconds = 0.25;

    // Put back `original` (selected as `range`) where `pasted` now starts
    // at `location`. Locations and lengths count UTF-16 units.
    struct Replace {
        std::shared_ptr<AccessibleElement> element;
        qsizetype location = 0;
        QString pasted;  // line endings made LF
        QString original;
        TextRange range;
    };
    // Press BackSpace `count` times.
    struct Backspace {
        qsizetype count = 0;
    };
    using Plan = std::variant<Replace, Backspace>;

    struct Dependencies {
        Clock& clock;
        Workspace& workspace;
        KeySynthesizer& keys;
        AccessibilityTree& accessibilityTree;
        ProcessList& processes;
        QString ownBundleIdentifier;
        WorkQueues& workQueues;
    };

    explicit PasteUndo(Dependencies dependencies);
    ~PasteUndo();

    // The shell copies the paste-undo setting here (and clears `plan` when
    // it is turned off).
    bool enabled = false;
    // What the next undo does; setting it to none disarms.
    std::optional<Plan> plan;
    std::int64_t pid = 0;   // the application that received the paste
    double armedUntil = 0;  // uptime until which the plan may be used

    // Prepares (or drops) the plan for a paste of `text` into `application`,
    // immediately before the synthetic paste, and then runs `ready` (which
    // sends the paste keys) on the main thread: at once, or once the field
    // has been read, at most planBudgetSeconds later. A plan that comes
    // after that is dropped, since the paste may have changed the field.
    void arm(const std::optional<RunningApplication>& application, const std::optional<QString>& text,
             std::function<void()> ready = {});
    // A plan is there, still in time, and its application is in front.
    // Asked while the key watcher waits: it only compares and asks for the
    // front application.
    bool isArmed();
    // Carries out and clears the plan.
    void performUndo();
    // Runs on the main thread whenever an arming has ended, with a plan or
    // without, just before its paste is sent (the key interceptor holds
    // Ctrl+Z back only while there is a plan).
    void setArmingListener(std::function<void()> listener) { armingListener_ = std::move(listener); }

    // Whether the application is built on Electron (its program's folder
    // holds Electron's resources); remembered per application.
    bool isElectronApp(const RunningApplication& application);
    // The replace plan for the focused field of the process, or none when it
    // cannot be read or set. Asks the accessibility tree: off the main thread.
    std::optional<Plan> makeReplacePlan(std::int64_t processId, const QString& text);
    // Presses the key `presses` times with exactly `modifiers` held.
    void postKey(std::uint32_t keyCode, Qt::KeyboardModifiers modifiers, int presses);

    // The terminals whose prompt takes a paste back with BackSpace, and the
    // browsers, told by desktop id or window class.
    static bool isUndoTerminal(const RunningApplication& application);
    static bool isBrowser(const RunningApplication& application);

private:
    // Runs `work` on the accessibility worker and `then` with its result on
    // the main thread; at once when the worker finished before this returns.
    template <typename Result>
    void offMainThread(std::function<Result()> work, std::function<void(Result)> then);
    void planMade(int attempt, std::optional<Plan> made,
                  const std::optional<RunningApplication>& application);
    // True when the field was put back. Off the main thread.
    bool restore(const Replace& replace);
    void passUndoToApplication();

    Dependencies d_;
    // Without a process id the application is told by its identifier too.
    QString armedIdentifier_;
    QHash<QString, bool> electronCache_;
    // The arming under way: its number, what to run when it ends, its deadline.
    int attempt_ = 0;
    std::function<void()> ready_;
    std::unique_ptr<ScheduledWork> budget_;
    std::function<void()> armingListener_;
    // Work sent back from the worker does nothing once this is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Last: it goes first, waiting for the work under way, which uses the above.
    std::unique_ptr<WorkQueue> accessibility_;
};

}  // namespace stashwell
