/*
 * Turns key events into gestures. decide() hands a key to the undo, markup, screenshot-text and
 * paste handlers in turn until one claims it, then updateAwaitedKeyUps() publishes to `shared`
 * which keys must be decided next; observe() only watches. Modifier changes feed the double-tap
 * trackers, and a key press or click spoils a pending tap. A swallowed press leaves a flag behind,
 * by which its release is swallowed too. install() waits for trust and retries by timer until the
 * tap stands.
 */
#include "services/PasteKeyInterceptor.h"

#include <QMetaMethod>
#include <QPointer>

#include <limits>

#include "foundation/Log.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Clock.h"
#include "services/PasteService.h"
#include "services/PasteUndo.h"

namespace stashwell {

namespace {

// Ctrl is the command modifier; Super stands where another system has its
// control key, and the third-level shift where it has its function key.
constexpr KeyFlags commandFlag = keyFlag::control;
constexpr KeyFlags shiftFlag = keyFlag::shift;
constexpr KeyFlags optionFlag = keyFlag::alt;
constexpr KeyFlags controlFlag = keyFlag::super;
constexpr KeyFlags fnFlag = keyFlag::altGr;

// Of Shift, Super, Alt and Ctrl exactly Ctrl; the third-level shift does not count.
bool commandAlone(KeyFlags flags) {
    return (flags & (shiftFlag | controlFlag | optionFlag | commandFlag)) == commandFlag;
}
// Of Shift, Alt and Ctrl exactly Ctrl and Shift; Super is tested where it matters.
bool commandShift(KeyFlags flags) {
    return (flags & (shiftFlag | optionFlag | commandFlag)) == (commandFlag | shiftFlag);
}

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

PasteKeyInterceptor::PasteKeyInterceptor(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      clock_(dependencies.clock),
      accessibility_(dependencies.accessibility),
      tap_(dependencies.tap),
      pasteService_(dependencies.pasteService) {
    connect(&tap_, &KeyTap::decisionTimedOut, this, [] {
        logWarning(logKeys, QStringLiteral("a held-back key went on undecided: no answer in time"));
    });
    connect(&tap_, &KeyTap::keysUnavailable, this, [](const QString& reason) {
        logWarning(logKeys, QStringLiteral("keys pass untouched, ") + reason);
    });
}

PasteKeyInterceptor::~PasteKeyInterceptor() {
    // The listener captures this object, and the tap was given `shared` and this object by
    // reference, so both ties are cut before the members go.
    if (undo_) undo_->setArmingListener({});
    if (isInstalled()) tap_.stop();
}

void PasteKeyInterceptor::setUndo(PasteUndo* undo) {
    if (undo_) undo_->setArmingListener({});
    undo_ = undo;
    if (undo_) undo_->setArmingListener([this] { updateUndoKey(); });
}

// The first call that finds a paste to undo starts one timer for the time left: armed until 110
// and asked at 104, it waits 6 s. If a newer paste has moved the deadline by then, the timer's
// call of updateUndoKey() comes back here and starts another for the rest.
bool PasteKeyInterceptor::holdsUndoKey() {
    const bool possible = undoEnabled && undo_ && undo_->plan && clock_.uptime() < undo_->armedUntil;
    if (!possible)
        undoWindow_.reset();
    else if (!undoWindow_)
        undoWindow_ = clock_.after(undo_->armedUntil - clock_.uptime(), [this] {
            undoWindow_.reset();
            updateUndoKey();
        });
    return possible;
}

void PasteKeyInterceptor::updateUndoKey() {
    // Starts from the flags in force and changes only Z. The tap is told only on a real change,
    // since observe() comes here on each key press and click.
    KeyTapShared::Taken taken = shared.taken();
    taken.z = holdsUndoKey();
    if (shared.setTaken(taken) && isInstalled()) tap_.keysChanged();
}

bool PasteKeyInterceptor::needsTap() const {
    // A listener for the screenshot keys is reason enough for a tap, even with every setting off;
    // the signal's meta-method is looked up once.
    static const QMetaMethod screenshotSignal =
        QMetaMethod::fromSignal(&PasteKeyInterceptor::screenshotShortcutPressed);
    return mode != PasteTrigger::shortcutOnly || doubleCommandEnabled || doubleShiftEnabled ||
           markupEnabled || screenshotTextEnabled || undoEnabled || terminalPasteEnabled ||
           isSignalConnected(screenshotSignal);
}

void PasteKeyInterceptor::reset() {
    holdWork.reset();
    vKeyDown = false;
    triggered = false;
    commandDownAt.reset();
    lastCommandTapAt.reset();
    shiftDownAt.reset();
    lastShiftTapAt.reset();
    interrupted = false;
    shiftInterrupted = false;
    // Comes last because it reads vKeyDown. The swallow flags it also reads are left set, so a key
    // whose press was swallowed does not deliver a lone release to the application.
    updateAwaitedKeyUps();
}

// MARK: the tap

void PasteKeyInterceptor::install() {
    if (isInstalled()) return;
    if (!accessibility_.isTrusted()) {
        log(logKeys, QStringLiteral("tap waiting for Accessibility permission"));
        startRetryTimer();
        return;
    }
    if (const Result<void> installed = tap_.install(shared, *this); !installed) {
        logWarning(logKeys, QStringLiteral("tapCreate failed"));
        logWarning(logKeys, QStringLiteral("the key tap's display: ") + installed.error().reason);
        startRetryTimer();
        return;
    }
    // isInstalled() tests this pointer, so from here on key changes are passed on to the tap.
    shared.setTap(&tap_);
    log(logKeys, QStringLiteral("event tap installed mode=") + rawValue(mode) +
                     QStringLiteral(" doubleCommand=") + boolText(doubleCommandEnabled));
    retryTimer.reset();
    // The connection outlives stop(), so it is made once; connecting at each install would run
    // resolveKeyCodes() several times per layout change.
    if (!layoutObserver)
        layoutObserver = connect(&tap_, &KeyTap::layoutChanged, this, &PasteKeyInterceptor::resolveKeyCodes);
}

void PasteKeyInterceptor::stop() {
    retryTimer.reset();
    if (isInstalled()) tap_.stop();
    // Cleared before reset(), whose updateAwaitedKeyUps() would otherwise call keysChanged() on a
    // tap that has been stopped.
    shared.setTap(nullptr);
    reset();
}

void PasteKeyInterceptor::startRetryTimer() {
    if (retryTimer) return;
    retryTimer = clock_.every(retryInterval, [this] { retryTick(); });
}

void PasteKeyInterceptor::retryTick() {
    // Without need or trust the timer keeps running and looks again 1.5 s later. Otherwise it is
    // dropped before install(), which starts a new one if the tap fails again.
    if (!needsTap() || !accessibility_.isTrusted()) return;
    retryTimer.reset();
    install();
}

void PasteKeyInterceptor::resolveKeyCodes() {
    // A key the layout lacks falls back to its US code. Unchanged codes end the work early, so the
    // tap is not told for nothing.
    KeyTapShared::Keys keys;
    keys.v = pasteService_.keyCode(u'v').value_or(KeyTapShared::defaultV);
    keys.d = pasteService_.keyCode(u'd').value_or(KeyTapShared::defaultD);
    keys.z = pasteService_.keyCode(u'z').value_or(KeyTapShared::defaultZ);
    keys.screenshot = tap_.keyCode(Qt::Key_Print).value_or(KeyTapShared::defaultScreenshot);
    if (keys == shared.keys()) return;
    shared.setKeys(keys);
    if (isInstalled()) tap_.keysChanged();
}

void PasteKeyInterceptor::updateAwaitedKeyUps() {
    const KeyTapShared::Keys keys = shared.keys();
    std::set<std::uint32_t> awaiting;
    // V serves three gestures, so any of their flags keeps its code awaited. With V at 55 and a
    // held-back Ctrl+V in progress, the set is {55} until the release.
    if (vKeyDown || swallowTextKeyUp || swallowTerminalKeyUp) awaiting.insert(keys.v);
    if (swallowMarkupKeyUp) awaiting.insert(keys.d);
    if (swallowUndoKeyUp) awaiting.insert(keys.z);
    // Only the keys of gestures that are on are held back: with every one
    // off, the tap only watches.
    KeyTapShared::Taken taken;
    taken.v = mode != PasteTrigger::shortcutOnly || screenshotTextEnabled || terminalPasteEnabled;
    taken.d = markupEnabled;
    taken.z = holdsUndoKey();
    const bool takenChanged = shared.setTaken(taken);
    // Both setters must run: the flags are stored on a line of their own and the set comes first
    // in the condition, for a true takenChanged placed before it would skip storing the set.
    if ((shared.setAwaitingKeyUp(std::move(awaiting)) || takenChanged) && isInstalled()) tap_.keysChanged();
}

// MARK: events

void PasteKeyInterceptor::interruptTaps() {
    lastCommandTapAt.reset();
    interrupted = true;
    lastShiftTapAt.reset();
    shiftInterrupted = true;
}

void PasteKeyInterceptor::observe(const KeyEvent& event) {
    switch (event.type) {
        case KeyEventType::mouseDown:
            // The plan goes before updateUndoKey(), which then finds nothing to undo and gives
            // Ctrl+Z back to the applications.
            if (undo_) undo_->plan.reset();
            interruptTaps();
            updateUndoKey();
            return;
        case KeyEventType::keyDown:
            interruptTaps();
            lastKeyDownAt = clock_.uptime();
            if (undo_) undo_->plan.reset();
            updateUndoKey();
            return;
        case KeyEventType::modifiersChanged:
            trackDoubleCommand(event);
            return;
        case KeyEventType::keyUp:
            return;
    }
}

bool PasteKeyInterceptor::decide(const KeyEvent& event) {
    const double now = clock_.uptime();
    const bool keyDown = event.type == KeyEventType::keyDown;
    if (keyDown) {
        interruptTaps();
        lastKeyDownAt = now;
    }
    // Asked first because any key press other than the undo itself must drop the undo plan, even
    // one that a later handler claims.
    Answer answer = handleUndoKey(event);
    if (answer == Answer::notMine) {
        // Only announces the screenshot and claims nothing, so the key goes on down the chain.
        if (keyDown) handleScreenshotShortcut(event);
        answer = handleMarkupKey(event, now);
    }
    if (answer == Answer::notMine) answer = handleScreenshotTextKey(event);
    if (answer == Answer::notMine) answer = handleCommandV(event);
    // Runs after the handlers, whose flags say which releases are now awaited.
    updateAwaitedKeyUps();
    return answer == Answer::swallow;
}

bool PasteKeyInterceptor::paletteVisible() const { return questions_ && questions_->isPaletteVisible(); }

void PasteKeyInterceptor::later(void (PasteKeyInterceptor::*signal)()) {
    clock_.post(this, [this, signal] { emit(this->*signal)(); });
}

PasteKeyInterceptor::Answer PasteKeyInterceptor::handleUndoKey(const KeyEvent& event) {
    if (!undo_) return Answer::notMine;
    const std::uint32_t z = shared.keys().z;
    if (event.type == KeyEventType::keyUp) {
        if (event.keyCode != z || !swallowUndoKeyUp) return Answer::notMine;
        swallowUndoKeyUp = false;
        return Answer::swallow;
    }
    if (event.type != KeyEventType::keyDown) return Answer::notMine;
    if (event.keyCode == z && commandAlone(event.flags) && undoEnabled && undo_->isArmed() &&
        !paletteVisible()) {
        swallowUndoKeyUp = true;
        clock_.post(this, [this] {
            // undo_ is tested again because setUndo() may have replaced or cleared it before this
            // runs. The update afterwards stops holding Ctrl+Z if no plan is left.
            if (undo_) undo_->performUndo();
            updateUndoKey();
        });
        return Answer::swallow;
    }
    undo_->plan.reset();
    return Answer::notMine;
}

void PasteKeyInterceptor::handleScreenshotShortcut(const KeyEvent& event) {
    // Repeats are ignored, so a held key announces one screenshot.
    if (event.keyCode != shared.keys().screenshot || event.autorepeat) return;
    if (event.flags & (optionFlag | controlFlag)) return;
    emit screenshotShortcutPressed((event.flags & commandFlag) != 0);
}

PasteKeyInterceptor::Answer PasteKeyInterceptor::handleMarkupKey(const KeyEvent& event, double now) {
    if (!markupEnabled || event.keyCode != shared.keys().d) return Answer::notMine;
    if (event.type == KeyEventType::keyUp) {
        if (!swallowMarkupKeyUp) return Answer::notMine;
        swallowMarkupKeyUp = false;
        return Answer::swallow;
    }
    if (event.type != KeyEventType::keyDown || !commandAlone(event.flags) || markupArmedUntil <= now)
        return Answer::notMine;
    if (paletteVisible()) return Answer::notMine;
    // Zero is never later than now, so one screenshot allows one Ctrl+D; the next goes to the
    // application.
    markupArmedUntil = 0;
    swallowMarkupKeyUp = true;
    log(logKeys, QStringLiteral("Ctrl+D after screenshot: opening markup"));
    later(&PasteKeyInterceptor::markupKeyPressed);
    return Answer::swallow;
}

PasteKeyInterceptor::Answer PasteKeyInterceptor::handleScreenshotTextKey(const KeyEvent& event) {
    if (event.keyCode != shared.keys().v) return Answer::notMine;
    if (event.type == KeyEventType::keyUp) {
        if (!swallowTextKeyUp) return Answer::notMine;
        swallowTextKeyUp = false;
        return Answer::swallow;
    }
    if (event.type != KeyEventType::keyDown) return Answer::notMine;
    // Comes before the paste handlers in decide(), so in a terminal, where Ctrl+Shift+V is also
    // the paste key, an armed screenshot text wins. The shell is asked last, only for a fresh
    // press of the right keys.
    if (!commandShift(event.flags) || (event.flags & controlFlag) || !screenshotTextEnabled ||
        event.autorepeat || paletteVisible() || !questions_ || !questions_->isScreenshotTextArmed())
        return Answer::notMine;
    swallowTextKeyUp = true;
    log(logKeys, QStringLiteral("Ctrl+Shift+V with a screenshot on the clipboard: pasting its text"));
    later(&PasteKeyInterceptor::screenshotTextKeyPressed);
    return Answer::swallow;
}

// Ends the chain, so it answers pass or swallow and never notMine. In mode holdCommandV a press at
// 10.00 released at 10.20 is pasted on release; still held at 10.38, it opens the palette and the
// release is merely swallowed.
PasteKeyInterceptor::Answer PasteKeyInterceptor::handleCommandV(const KeyEvent& event) {
    if (mode == PasteTrigger::shortcutOnly) return handleTerminalPaste(event);
    if (event.keyCode != shared.keys().v) return Answer::pass;
    if (event.type == KeyEventType::keyUp) {
        if (!vKeyDown) return Answer::pass;
        const bool opened = triggered;
        holdWork.reset();
        vKeyDown = false;
        triggered = false;
        if (!opened) releasePaste();
        return Answer::swallow;
    }
    if (event.type != KeyEventType::keyDown) return Answer::pass;
    // A fresh press while one is in progress means the release was lost. The old press is dropped
    // without pasting and this one is treated as new.
    if (vKeyDown && !event.autorepeat) {
        log(logKeys, QStringLiteral("missed a Ctrl+V key-up; starting over"));
        holdWork.reset();
        vKeyDown = false;
        triggered = false;
    }
    if (!vKeyDown && paletteVisible()) return Answer::pass;  // the palette takes its own Ctrl+V
    if (vKeyDown) return Answer::swallow;                    // the press in progress, or its repeats
    if (!isPasteKey(event)) return Answer::pass;
    // A repeat with no press in progress, as after reset() with V still held, must not start a new
    // hold.
    if (event.autorepeat) return Answer::swallow;
    vKeyDown = true;
    triggered = false;
    pressedV = event;
    if (mode == PasteTrigger::holdCommandV) {
        scheduleHoldCheck(holdThreshold, false);
    } else {
        // Set at once so that the release does not paste as well.
        triggered = true;
        later(&PasteKeyInterceptor::holdToOpen);
    }
    return Answer::swallow;
}

PasteKeyInterceptor::Answer PasteKeyInterceptor::handleTerminalPaste(const KeyEvent& event) {
    if (event.keyCode != shared.keys().v) return Answer::pass;
    if (event.type == KeyEventType::keyUp) {
        if (!swallowTerminalKeyUp) return Answer::pass;
        swallowTerminalKeyUp = false;
        return Answer::swallow;
    }
    // The terminal's own paste key: Ctrl+Shift+V.
    if (event.type != KeyEventType::keyDown || !commandShift(event.flags) || (event.flags & controlFlag) ||
        event.autorepeat || paletteVisible() || !questions_ || !questions_->shouldPasteImagePath())
        return Answer::pass;
    swallowTerminalKeyUp = true;
    later(&PasteKeyInterceptor::terminalImagePasteRequested);
    return Answer::swallow;
}

// MARK: pasting

bool PasteKeyInterceptor::isPasteKey(const KeyEvent& event) {
    // Ctrl+V in a terminal gives plain but not withShift, so it is refused and passes; elsewhere
    // it is accepted. The early return spares the shell the question for other combinations.
    const bool plain = commandAlone(event.flags);
    const bool withShift = commandShift(event.flags) && !(event.flags & controlFlag);
    if (!plain && !withShift) return false;
    const bool terminal = questions_ && questions_->isTerminalInFront();
    return terminal ? withShift : plain;
}

void PasteKeyInterceptor::releasePaste() {
    // The continuation may run after this object is gone, hence the guarded pointer, and after
    // another press has overwritten pressedV, hence the copy.
    QPointer<PasteKeyInterceptor> self(this);
    const KeyEvent pressed = pressedV;
    const bool deferred = questions_ && questions_->deferPaste([self, pressed] {
        if (self) self->pasteNow(pressed);
    });
    if (!deferred) pasteNow(pressed);
}

void PasteKeyInterceptor::pasteNow(const KeyEvent& pressed) {
    // Asked at the time of pasting, not of the press: after a deferral the clipboard may hold the
    // screenshot that has landed meanwhile.
    if (questions_ && questions_->shouldPasteImagePath()) {
        emit terminalImagePasteRequested();
        return;
    }
    // The key the user pressed, with the modifiers held: our own key of
    // "v" could be another key, and another combination, than theirs.
    Qt::KeyboardModifiers modifiers;
    // Ctrl and Shift are enough, since isPasteKey() lets no press with Alt or Super through. The
    // flags are those of the press, even if Ctrl was let go before V.
    if (pressed.flags & commandFlag) modifiers |= Qt::ControlModifier;
    if (pressed.flags & shiftFlag) modifiers |= Qt::ShiftModifier;
    pasteService_.replayKey(pressed.keyCode, modifiers);
}

void PasteKeyInterceptor::scheduleHoldCheck(double delay, bool grace) {
    holdWork = clock_.after(delay, [this, grace] { holdCheck(grace); });
}

void PasteKeyInterceptor::holdCheck(bool grace) {
    if (!vKeyDown || triggered) return;
    // Asks for the key's real state, as a release may have been lost. If V is up at 0.38 s, a
    // second look follows 0.3 s later, leaving a late release time to arrive; if V is still up
    // then, the press counts as a short one and is pasted.
    if (tap_.isKeyDown(shared.keys().v)) {
        triggered = true;
        emit holdToOpen();
        return;
    }
    if (!grace) {
        scheduleHoldCheck(holdGrace, true);
        return;
    }
    log(logKeys, QStringLiteral("Ctrl+V key-up never arrived; pasting"));
    holdWork.reset();
    vKeyDown = false;
    // This runs from a timer, outside decide(), so the awaited keys must be updated here.
    updateAwaitedKeyUps();
    releasePaste();
}

// MARK: double taps

double PasteKeyInterceptor::lastSystemKeyDown() const {
    // With no key-down known, minus infinity lies before every moment, so it spoils no tap.
    return tap_.lastKeyDownAt().value_or(-std::numeric_limits<double>::infinity());
}

// A double tap is a short press and release followed by a second press: Ctrl down at 10.00, up at
// 10.10 and down again at 10.40 fires on that second press, the gap of 0.3 being within 0.4. Shift
// is tracked first because the Ctrl part may return early.
void PasteKeyInterceptor::trackDoubleCommand(const KeyEvent& event) {
    const double now = clock_.uptime();
    if (doubleShiftEnabled) trackDoubleShift(event, now);
    if (!doubleCommandEnabled) return;
    if (event.modifierKey != commandFlag) {
        lastCommandTapAt.reset();
        interrupted = true;
        return;
    }
    const double lastKeyDown = lastSystemKeyDown();
    if (!(event.flags & commandFlag)) {
        // The last key-down must lie more than 5 ms before the press: with Ctrl down at 10.000, a
        // key at 9.998 spoils the tap, since it is not below 9.995.
        const bool tap = commandDownAt && !interrupted && now - *commandDownAt <= maxTapDuration &&
                         lastKeyDown < *commandDownAt - keyDownSlack;
        lastCommandTapAt = tap ? std::optional<double>(now) : std::nullopt;
        commandDownAt.reset();
        return;
    }
    commandDownAt = now;
    if (event.flags & (shiftFlag | controlFlag | optionFlag | fnFlag)) {
        interrupted = true;
        lastCommandTapAt.reset();
        return;
    }
    const bool secureInput = tap_.isSecureInput();
    if (secureInput) {
        // Keys typed where the tap cannot see them still move the system's
        // last key-down: a recent one means this press is not a clean tap.
        interrupted = lastKeyDown >= now - maxTapDuration - keyDownSlack;
        if (interrupted) {
            lastCommandTapAt.reset();
            return;
        }
    } else {
        // Each lone press starts clean; keys pressed during it set the flag again through
        // interruptTaps().
        interrupted = false;
    }
    if (!lastCommandTapAt) return;
    const double tapEnded = *lastCommandTapAt;
    const double gap = now - tapEnded;
    const bool keyBetween = lastKeyDown >= tapEnded - keyDownSlack;
    if (keyBetween && gap <= maxGapBetweenTaps)
        log(logKeys, QStringLiteral("double Ctrl ignored: key pressed between taps secureInput=") +
                         boolText(secureInput));
    // The earlier tap is used up whatever the outcome. When the gap was too long, `interrupted`
    // stays false, so this press can itself become the first tap of a new pair.
    lastCommandTapAt.reset();
    if (gap > maxGapBetweenTaps || keyBetween) return;
    interrupted = true;  // this press's release is no tap of its own
    log(logKeys, QStringLiteral("double Ctrl detected"));
    emit doubleCommandTapped();
}

void PasteKeyInterceptor::trackDoubleShift(const KeyEvent& event, double now) {
    if (event.modifierKey != shiftFlag) {
        lastShiftTapAt.reset();
        shiftInterrupted = true;
        return;
    }
    const double lastKeyDown = lastSystemKeyDown();
    const bool pressed = event.flags & shiftFlag;
    const bool otherModifier = event.flags & (commandFlag | optionFlag | controlFlag);
    if (pressed && otherModifier) {
        // The time is kept, but the interruption stops the release from counting as a tap.
        shiftDownAt = now;
        shiftInterrupted = true;
        lastShiftTapAt.reset();
        return;
    }
    if (pressed) {
        shiftDownAt = now;
        // Shift right after typing is a capital letter on its way, not a tap.
        if ((event.flags & fnFlag) || now - lastKeyDownAt < maxTapDuration) {
            shiftInterrupted = true;
            lastShiftTapAt.reset();
            return;
        }
        // Unlike Ctrl, Shift makes this test with or without secure input. For a press at 10.00
        // the limit is 9.695, so a key-down at 9.75 spoils it.
        shiftInterrupted = lastKeyDown >= now - maxTapDuration - keyDownSlack;
        if (shiftInterrupted) {
            lastShiftTapAt.reset();
            return;
        }
        if (!lastShiftTapAt) return;
        const double tapEnded = *lastShiftTapAt;
        lastShiftTapAt.reset();
        if (now - tapEnded > maxGapBetweenTaps || lastKeyDown >= tapEnded - keyDownSlack) return;
        // Keeps this press's release from being a first tap, so a third press does not fire again.
        shiftInterrupted = true;
        log(logKeys, QStringLiteral("double Shift detected"));
        emit doubleShiftTapped();
        return;
    }
    const bool tap = shiftDownAt && !shiftInterrupted && now - *shiftDownAt <= maxTapDuration &&
                     lastKeyDown < *shiftDownAt - keyDownSlack;
    lastShiftTapAt = tap ? std::optional<double>(now) : std::nullopt;
    shiftDownAt.reset();
}

}  // namespace stashwell
