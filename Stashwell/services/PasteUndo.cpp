/*
 * Decides before each paste how it could be taken back, and does so on request. arm() picks a
 * backspace count, a field snapshot or nothing, and its outcomes meet in planMade(), which stores
 * the plan and releases the waiting paste. The field is read and restored on a serial worker, with
 * results handed back to the main thread, where the plan and the attempt number live.
 * performUndo() uses a plan once, and falls back to sending Ctrl+Z when the field can't be
 * restored.
 */
#include "services/PasteUndo.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextBoundaryFinder>

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/KeySynthesizer.h"
#include "platform/ProcessList.h"
#include "platform/WorkQueue.h"
#include "services/KeyTapShared.h"

#include <mutex>

namespace stashwell {

namespace {

// Lower-case desktop ids and window classes.
bool matches(const RunningApplication& application, const QSet<QString>& names) {
    // Only the application's side is lowered here, so a name added to a set with a capital letter
    // would never match.
    return names.contains(application.bundleIdentifier.toLower()) ||
           names.contains(application.windowClass.toLower());
}

// CR LF has to go first: replacing single CRs before it would turn one line break into two.
QString normalizedLineEndings(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The user-perceived characters of the text (grapheme clusters), and
// whether one of them starts with a line break (so CR LF counts too).
struct CharacterCount {
    qsizetype count = 0;
    bool hasLineBreak = false;
};

// Counts what one BackSpace press is taken to remove, not UTF-16 units: "ab" followed by CR LF
// gives 3 with a line break, and an "e" with a combining accent gives 1. An empty text gives 0.
CharacterCount countCharacters(const QString& text) {
    CharacterCount result;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1 && end > start;
         start = end, end = graphemes.toNextBoundary()) {
        ++result.count;
        // Decoding to UCS-4 keeps a surrogate pair together. The first code point is enough, as a
        // line break starts a cluster of its own.
        const char32_t first = text.mid(start, end - start).toUcs4().value(0);
        if (first == 0x0a || first == 0x0b || first == 0x0c || first == 0x0d || first == 0x85 ||
            first == 0x2028 || first == 0x2029)
            result.hasLineBreak = true;
    }
    return result;
}

// What a packaged Electron application carries next to its program.
bool hasElectronResources(const QString& programFolder) {
    const QDir folder(programFolder);
    for (const char* marker : {"resources/app.asar", "resources/electron.asar", "resources/default_app.asar",
                               "resources/app/package.json"})
        if (QFileInfo::exists(folder.filePath(QString::fromLatin1(marker)))) return true;
    return false;
}

}  // namespace

PasteUndo::PasteUndo(Dependencies dependencies)
    : d_(std::move(dependencies)), accessibility_(d_.workQueues.makeSerialQueue()) {}

// Defined here because the header only forward-declares the queue and timer types, and unique_ptr
// needs them complete to delete them.
PasteUndo::~PasteUndo() = default;

// The worker stores its result in a shared Outcome, which the main thread tries to take twice:
// right after posting, and again in the callback the worker dispatches. Whichever finds it first
// runs `then`, and the other finds nothing.
template <typename Result>
void PasteUndo::offMainThread(std::function<Result()> work, std::function<void(Result)> then) {
    struct Outcome {
        std::mutex lock;
        std::optional<Result> result;
        bool taken = false;
        // The result, once and to one taker.
        std::optional<Result> take() {
            std::lock_guard guard(lock);
            if (taken || !result) return std::nullopt;
            // Moving from an optional leaves it engaged, so without this flag the second taker
            // would get an emptied result.
            taken = true;
            return std::move(result);
        }
    };
    auto outcome = std::make_shared<Outcome>();
    // A callback dispatched while the destructor waits for the worker can run after this object is
    // gone; the expired token stops it from calling `then`.
    const std::weak_ptr<int> alive = alive_;
    Clock& clock = d_.clock;
    accessibility_->post([outcome, work = std::move(work), then, alive, &clock] {
        Result result = work();
        {
            std::lock_guard guard(outcome->lock);
            outcome->result = std::move(result);
        }
        clock.dispatch([outcome, then, alive] {
            if (alive.expired()) return;
            if (auto taken = outcome->take()) then(std::move(*taken));
        });
    });
    // When the worker is done already, `then` runs inside the caller, so callers must have their
    // state set up before they call this.
    if (auto taken = outcome->take()) then(std::move(*taken));
}

bool PasteUndo::isUndoTerminal(const RunningApplication& application) {
    // The desktops' own terminals and the common fast ones, all of which
    // paste the clipboard on Ctrl+Shift+V, the keys our paste sends. Another
    // terminal goes the way of any application, and as terminals offer no
    // editable field from outside, Ctrl+Z reaches it untouched. xterm is
    // not among them: it has no key that pastes the clipboard, so our paste
    // never arrives there, and BackSpace would delete the user's own text.
    static const QSet<QString> terminals{
        "org.gnome.terminal", "gnome-terminal", "gnome-terminal-server", "org.kde.konsole", "konsole",
        "dev.warp.warp",      "warp",           "com.mitchellh.ghostty", "ghostty",         "kitty",
        "alacritty",          "org.alacritty",
    };
    return matches(application, terminals);
}

bool PasteUndo::isBrowser(const RunningApplication& application) {
    // Names are compared whole, not by prefix, so each release channel needs an entry of its own.
    static const QSet<QString> browsers{
        "google-chrome",
        "com.google.chrome",
        "google-chrome-beta",
        "google-chrome-unstable",
        "chromium",
        "chromium-browser",
        "org.chromium.chromium",
        "firefox",
        "firefox-esr",
        "org.mozilla.firefox",
        "navigator",
        "microsoft-edge",
        "microsoft-edge-beta",
        "com.microsoft.edge",
        "brave-browser",
        "com.brave.browser",
        "opera",
        "com.opera.opera",
        "vivaldi-stable",
        "com.vivaldi.vivaldi",
        "zen",
        "zen-alpha",
        "app.zen_browser.zen",
        "org.gnome.epiphany",
        "epiphany",
    };
    return matches(application, browsers);
}

void PasteUndo::arm(const std::optional<RunningApplication>& application, const std::optional<QString>& text,
                    std::function<void()> ready) {
    // An older plan goes even if this paste gets none, or Ctrl+Z would take back the wrong paste.
    plan.reset();
    // An arming still under way is overtaken: its paste goes now, without a plan.
    if (ready_) planMade(attempt_, std::nullopt, std::nullopt);
    // Raised only after the old arming was ended under its own number. If attempt 4 is overtaken
    // by 5, a field read that still arrives for 4 is refused in planMade().
    const int attempt = ++attempt_;
    // A filled `ready_` also marks an arming as under way, so a missing callback is replaced by an
    // empty one; otherwise planMade() would return early and drop the plan.
    ready_ = ready ? std::move(ready) : [] {};
    if (!application || !enabled || !text || text->isEmpty() ||
        application->bundleIdentifier == d_.ownBundleIdentifier)
        return planMade(attempt, std::nullopt, application);
    if (isUndoTerminal(*application)) {
        // Exactly 500 characters still get a plan, 501 don't.
        const CharacterCount characters = countCharacters(*text);
        // A line break may already have run a command: nothing to take back.
        if (characters.hasLineBreak || characters.count > maxBackspaces)
            return planMade(attempt, std::nullopt, application);
        return planMade(attempt, Backspace{characters.count}, application);
    }
    if (isBrowser(*application) || isElectronApp(*application))
        return planMade(attempt, std::nullopt, application);
    // The timer and the field read race under the same attempt number, and the first to reach
    // planMade() settles it. The timer is set before the read starts, because the read may finish
    // at once and planMade() must find the timer there to drop it.
    budget_ = d_.clock.after(planBudgetSeconds, [this, attempt] {
        log(logUndo, QStringLiteral("no undo for this paste: the field took too long to read"));
        planMade(attempt, std::nullopt, std::nullopt);
    });
    const std::int64_t processId = application->processId;
    offMainThread<std::optional<Plan>>(
        [this, processId, text = *text] { return makeReplacePlan(processId, text); },
        [this, attempt, application](std::optional<Plan> made) {
            planMade(attempt, std::move(made), application);
        });
}

// Every arming ends here, with or without a plan, since `ready` carries the paste itself: a path
// that skipped this call would lose the paste.
void PasteUndo::planMade(int attempt, std::optional<Plan> made,
                         const std::optional<RunningApplication>& application) {
    if (attempt != attempt_ || !ready_) return;  // overtaken, or over already
    budget_.reset();
    if (made && application) {
        plan = std::move(made);
        pid = application->processId;
        armedIdentifier_ = application->bundleIdentifier;
        // The time runs from here, not from the key press: a plan made at uptime 200 works until
        // just before 215.
        armedUntil = d_.clock.uptime() + armedSeconds;
    }
    if (armingListener_) armingListener_();
    // Taken out and cleared before the call, because `ready` may arm again: a callback left in
    // place would be run twice, and clearing it afterwards would wipe the new one.
    const std::function<void()> ready = std::move(ready_);
    ready_ = nullptr;
    ready();
}

bool PasteUndo::isArmed() {
    if (!plan || d_.clock.uptime() >= armedUntil) return false;
    const std::optional<RunningApplication> front = d_.workspace.frontmostApplication();
    if (!front || front->processId != pid) return false;
    // With a process id of 0 the comparison above matches any application that lacks one, so the
    // identifier has to agree too.
    return pid != 0 || front->bundleIdentifier == armedIdentifier_;
}

bool PasteUndo::isElectronApp(const RunningApplication& application) {
    std::optional<QString> program;  // looked up at most once
    const auto programPath = [&] {
        if (!program) {
            const Result<QString> path =
                application.processId > 0 ? d_.processes.executablePath(application.processId)
                                          : Result<QString>(PlatformError{QStringLiteral("no process id")});
            // A program that cannot be found is taken for no Electron application.
            program = path ? *path : QString();
        }
        return *program;
    };
    // With a known identifier a cache hit costs neither a process lookup nor disk access. Without
    // one the program path serves as the key, and the lookup is reused below.
    const QString key = application.bundleIdentifier.isEmpty() ? programPath() : application.bundleIdentifier;
    if (const auto cached = electronCache_.constFind(key); cached != electronCache_.constEnd())
        return *cached;
    const QString path = programPath();
    // The markers are sought beside the program: for /opt/app/app that means
    // /opt/app/resources/app.asar and its like.
    const bool electron = !path.isEmpty() && hasElectronResources(QFileInfo(path).path());
    electronCache_.insert(key, electron);
    return electron;
}

// Failed accessibility calls are logged with their reason, while a field that simply doesn't
// qualify gives no plan silently.
std::optional<PasteUndo::Plan> PasteUndo::makeReplacePlan(std::int64_t processId, const QString& text) {
    const auto noPlan = [](const PlatformError& error) -> std::optional<Plan> {
        log(logUndo, QStringLiteral("no undo for this paste: ") + error.reason);
        return std::nullopt;
    };
    const Result<std::shared_ptr<AccessibleElement>> focused = d_.accessibilityTree.focusedElement(processId);
    if (!focused) return noPlan(focused.error());
    const std::shared_ptr<AccessibleElement> element = *focused;
    if (!element) return std::nullopt;
    // Asked before the value, so that a field that can't be changed isn't read whole.
    const Result<bool> settable = element->isSelectedTextSettable();
    if (!settable) return noPlan(settable.error());
    if (!*settable) return std::nullopt;
    const Result<QString> value = element->value();
    if (!value) return noPlan(value.error());
    if (value->size() > maxFieldLength) return std::nullopt;
    const Result<TextRange> range = element->selectedTextRange();
    if (!range) return noPlan(range.error());
    // Value and selection come from separate calls and may disagree, so the range is checked
    // before it is used. A caret at the very end passes: location 10, length 0 in a text of 10
    // units.
    if (range->location < 0 || range->length < 0 || range->location + range->length > value->size())
        return std::nullopt;
    // With "say hello" in the field, "hello" selected and "hi" plus CR LF pasted, this holds
    // location 4, original "hello" and pasted "hi" plus LF, 3 units. With only a caret, original
    // is empty and undoing just deletes.
    return Replace{element, range->location, normalizedLineEndings(text),
                   value->mid(range->location, range->length), *range};
}

void PasteUndo::performUndo() {
    // The plan may have been cleared since isArmed() was asked. Time and front application aren't
    // checked again here, so the caller must have asked.
    if (!plan) return;
    const Plan taken = std::move(*plan);
    // Cleared before any key is sent, so isArmed() says no to a Ctrl+Z sent on from here, and to
    // the user's next one.
    plan.reset();
    if (const auto* backspace = std::get_if<Backspace>(&taken)) {
        const std::uint32_t key = d_.keys.keyCode(QChar(u'\b')).value_or(defaultBackspaceKey);
        postKey(key, Qt::NoModifier, int(std::max<qsizetype>(backspace->count, 1)));
        log(logUndo, QStringLiteral("removed a terminal paste with %1 backspaces").arg(backspace->count));
        return;
    }
    // The plan is copied into the task, as `taken` ends with this call while the worker may still
    // need the text and the element.
    offMainThread<bool>([this, replace = std::get<Replace>(taken)] { return restore(replace); },
                        [this](bool restored) {
                            if (restored)
                                log(logUndo,
                                    QStringLiteral("restored the field to what it was before the paste"));
                            else
                                passUndoToApplication();
                        });
}

bool PasteUndo::restore(const Replace& replace) {
    AccessibleElement& element = *replace.element;
    const Result<QString> value = element.value();
    // Only the stretch where the paste went is compared: from location 4 with 3 pasted units,
    // units 4 to 6. Text typed after it doesn't matter and is kept, but an edit before or inside
    // it normally breaks the match and nothing is written.
    const qsizetype end = replace.location + replace.pasted.size();
    if (!value || value->size() < end ||
        normalizedLineEndings(value->mid(replace.location, replace.pasted.size())) != replace.pasted)
        return false;
    // The paste has to be selected first, since setting the selected text replaces whatever is
    // selected. If selecting fails, the text is left alone.
    if (!element.setSelectedTextRange({replace.location, replace.pasted.size()}) ||
        !element.setSelectedText(replace.original))
        return false;
    // The old selection comes back as a courtesy; the text is restored either way.
    static_cast<void>(element.setSelectedTextRange(replace.range));
    return true;
}

void PasteUndo::passUndoToApplication() {
    log(logUndo, QStringLiteral("field changed since the paste; passing Ctrl+Z to the app"));
    // Looked up by character because layouts put Z on different keys; the fixed code serves only
    // when the layout has no answer.
    postKey(d_.keys.keyCode(u'z').value_or(KeyTapShared::defaultZ), Qt::ControlModifier, 1);
}

void PasteUndo::postKey(std::uint32_t keyCode, Qt::KeyboardModifiers modifiers, int presses) {
    if (const Result<void> posted = d_.keys.postKeyCode(keyCode, modifiers, presses); !posted)
        logWarning(logUndo, QStringLiteral("couldn't send the undo keys: ") + posted.error().reason);
}

}  // namespace stashwell
