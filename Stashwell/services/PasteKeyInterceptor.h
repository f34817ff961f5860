#pragma once
// The global key gestures, recognised from the key tap's events whatever
// application is in front, and told to the shell through signals:
// - Ctrl+V held past holdThreshold opens the palette; a short Ctrl+V is held
//   back and pressed again, exactly as the user pressed it, when the key
//   goes up (mode holdCommandV); in mode commandV every Ctrl+V opens the
//   palette; in mode shortcutOnly Ctrl+V is left alone except in a terminal
//   with a bare image on the clipboard, where the image's path is pasted.
//   In a terminal the paste key is the terminal's own Ctrl+Shift+V, and
//   the gesture sits on it there: Ctrl+V is a control character to the
//   programs in a terminal (quoted insert, block selection) and passes;
// - a double tap of Ctrl toggles the palette, a double tap of Shift picks a
//   colour;
// - Ctrl+D shortly after a screenshot opens the markup editor, Ctrl+Shift+V
//   pastes the text of the screenshot on the clipboard, Ctrl+Z shortly after
//   one of our pastes undoes it;
// - the screenshot keys announce that a screenshot is coming.
// What must be known at the moment a key goes down is asked of the shell's
// KeyGestureQuestions. Main thread only; the tap's thread reads `shared`.
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

#include "foundation/PasteTrigger.h"
#include "platform/KeyTap.h"
#include "services/KeyTapShared.h"

namespace stashwell {

class AccessibilityTrust;
class Clock;
class PasteService;
class PasteUndo;
class ScheduledWork;

// What the interceptor must know at the moment a key goes down. Answered on
// the main thread while the key is held back, so each answer must be quick.
class KeyGestureQuestions {
public:
    virtual ~KeyGestureQuestions() = default;
    virtual bool isPaletteVisible() = 0;
    virtual bool isScreenshotTextArmed() = 0;
    // Holds Ctrl+V back while a screenshot lands; true when `continuation`
    // (which replays the paste) will run later.
    virtual bool deferPaste(std::function<void()> continuation) = 0;
    // Whether the paste keys in the terminal in front should paste the
    // clipboard image's file path instead.
    virtual bool shouldPasteImagePath() = 0;
    // Whether the application in front is a terminal, whose paste key is
    // Ctrl+Shift+V.
    virtual bool isTerminalInFront() = 0;
};

class PasteKeyInterceptor : public QObject, public KeyTapReceiver {
    Q_OBJECT

public:
    static constexpr double holdThreshold = 0.38;     // Ctrl+V held this long opens the palette
    static constexpr double holdGrace = 0.3;          // second look when the first found V up
    static constexpr double maxTapDuration = 0.3;     // longest press that counts as a tap
    static constexpr double maxGapBetweenTaps = 0.4;  // from the end of a tap to the next press
    static constexpr double retryInterval = 1.5;      // while the tap cannot be installed
    static constexpr double keyDownSlack = 0.005;     // key-downs this close count as before

    struct Dependencies {
        Clock& clock;
        AccessibilityTrust& accessibility;
        KeyTap& tap;
        PasteService& pasteService;
    };

    explicit PasteKeyInterceptor(Dependencies dependencies, QObject* parent = nullptr);
    ~PasteKeyInterceptor() override;

    void setQuestions(KeyGestureQuestions* questions) { questions_ = questions; }

    // Settings, copied in by the shell; reset() after changing them.
    PasteTrigger mode = PasteTrigger::shortcutOnly;
    bool doubleCommandEnabled = false;
    bool doubleShiftEnabled = false;
    bool markupEnabled = false;
    bool screenshotTextEnabled = false;
    bool undoEnabled = false;
    // Terminal image paths: the paste keys in a terminal may paste an image's path.
    bool terminalPasteEnabled = false;

    double markupArmedUntil = 0;  // uptime until which Ctrl+D opens the markup editor
    // Paste undo; none turns the Ctrl+Z gesture off. Ctrl+Z is held back
    // only while a paste can be taken back (from the paste for
    // PasteUndo::armedSeconds, until any other key or click): every other
    // Ctrl+Z goes to its application without waiting for us.
    void setUndo(PasteUndo* undo);
    PasteUndo* undo() const { return undo_; }
    KeyTapShared shared;

    // Whether any gesture needs the tap: a trigger other than shortcutOnly,
    // a gesture turned on, or someone listening for the screenshot keys.
    bool needsTap() const;
    // Back to idle: no press in progress, no tap pending. The swallow flags
    // and markupArmedUntil stay. Also tells the tap which keys the gestures
    // that are on take.
    void reset();

    // Installs the tap unless it is installed; without trust, or when the
    // display cannot give one, tries again every retryInterval while needed.
    void install();
    // Removes the tap, ends the retries and resets.
    void stop();
    bool isInstalled() const { return shared.tap() != nullptr; }
    // Reads the codes of V, D, Z and the screenshot key from the current layout.
    void resolveKeyCodes();
    // Tells the tap which keys the gestures that are on take and which
    // keys' releases must be decided.
    void updateAwaitedKeyUps();

    // KeyTapReceiver.
    bool decide(const KeyEvent& event) override;
    void observe(const KeyEvent& event) override;

signals:
    // Ctrl+V held past holdThreshold (or pressed, in mode commandV).
    void holdToOpen();
    void doubleCommandTapped();
    void doubleShiftTapped();
    // Ctrl+D while a fresh screenshot is armed for markup.
    void markupKeyPressed();
    // Ctrl+Shift+V while a fresh screenshot's text is armed.
    void screenshotTextKeyPressed();
    void screenshotShortcutPressed(bool controlHeld);
    // Ctrl+V in a terminal with a bare image on the clipboard (swallowed).
    void terminalImagePasteRequested();

private:
    enum class Answer { notMine, pass, swallow };

    Answer handleUndoKey(const KeyEvent& event);
    // Whether Ctrl+Z is to be held back now; keeps the timer that ends it.
    bool holdsUndoKey();
    // Takes or releases Ctrl+Z alone, as the undo allows.
    void updateUndoKey();
    void handleScreenshotShortcut(const KeyEvent& event);
    Answer handleMarkupKey(const KeyEvent& event, double now);
    Answer handleScreenshotTextKey(const KeyEvent& event);
    Answer handleCommandV(const KeyEvent& event);
    Answer handleTerminalPaste(const KeyEvent& event);
    // Whether the press is the paste key of the application in front:
    // Ctrl+V, or Ctrl+Shift+V in a terminal.
    bool isPasteKey(const KeyEvent& event);
    void releasePaste();
    void pasteNow(const KeyEvent& pressed);
    void scheduleHoldCheck(double delay, bool grace);
    void holdCheck(bool grace);
    void startRetryTimer();
    void retryTick();
    void trackDoubleCommand(const KeyEvent& event);
    void trackDoubleShift(const KeyEvent& event, double now);
    void interruptTaps();
    // When the system last saw a key go down, from any keyboard.
    double lastSystemKeyDown() const;
    bool paletteVisible() const;
    // Runs on a later turn of the main loop: the key is not held meanwhile.
    void later(void (PasteKeyInterceptor::*signal)());

    Clock& clock_;
    AccessibilityTrust& accessibility_;
    KeyTap& tap_;
    PasteService& pasteService_;
    KeyGestureQuestions* questions_ = nullptr;
    PasteUndo* undo_ = nullptr;
    // Ends the hold on Ctrl+Z when the paste can no longer be taken back.
    std::unique_ptr<ScheduledWork> undoWindow_;

    bool swallowTerminalKeyUp = false;
    bool swallowMarkupKeyUp = false;
    bool swallowTextKeyUp = false;
    bool swallowUndoKeyUp = false;
    std::unique_ptr<ScheduledWork> retryTimer;
    QMetaObject::Connection layoutObserver;
    bool vKeyDown = false;
    bool triggered = false;
    KeyEvent pressedV;  // the press in progress, replayed as it was
    std::unique_ptr<ScheduledWork> holdWork;
    std::optional<double> commandDownAt;
    std::optional<double> lastCommandTapAt;
    bool interrupted = false;
    std::optional<double> shiftDownAt;
    std::optional<double> lastShiftTapAt;
    bool shiftInterrupted = false;
    double lastKeyDownAt = 0;
};

}  // namespace stashwell
