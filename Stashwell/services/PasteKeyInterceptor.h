#pragma once
// The global key interceptor: recognises the key gestures (double Ctrl, held
// Ctrl+V, double Shift, the screenshot keys) and tells the shell through its
// signals. A key that must be decided before it reaches the application in
// front is decided by asking the shell's KeyGestureQuestions at once.
// Stand-in of the capture subsystem: holds only what the shell needs for now
// (signals, questions, settings, install state); no key watching is built yet.
#include <QObject>
#include <functional>

#include "foundation/PasteTrigger.h"
#include "services/KeyTapShared.h"

namespace stashwell {

class PasteUndo;

// What the interceptor must know at the moment a key goes down. Answered on
// the main thread.
class KeyGestureQuestions {
public:
    virtual ~KeyGestureQuestions() = default;
    virtual bool isPaletteVisible() = 0;
    virtual bool isScreenshotTextArmed() = 0;
    // Holds Ctrl+V back while a screenshot lands; true when `continuation`
    // (which replays the paste) will run later.
    virtual bool deferPaste(std::function<void()> continuation) = 0;
    // Whether Ctrl+V in the terminal in front should paste the clipboard
    // image's file path instead.
    virtual bool shouldPasteImagePath() = 0;
};

class PasteKeyInterceptor : public QObject {
    Q_OBJECT

public:
    static constexpr double holdThreshold = 0.38;
    static constexpr double maxTapDuration = 0.3;
    static constexpr double maxTapGap = 0.4;

    using QObject::QObject;

    void setQuestions(KeyGestureQuestions* questions) { questions_ = questions; }

    PasteTrigger mode = PasteTrigger::shortcutOnly;
    bool doubleCommandEnabled = false;
    bool doubleShiftEnabled = false;
    bool markupEnabled = false;
    bool screenshotTextEnabled = false;
    bool undoEnabled = false;

    double markupArmedUntil = 0;  // uptime until which Ctrl+D opens the markup editor
    PasteUndo* undo = nullptr;
    KeyTapShared shared;

    void reset() { ++resets_; }
    bool needsTap() const {
        return mode != PasteTrigger::shortcutOnly || doubleCommandEnabled || doubleShiftEnabled ||
               markupEnabled || screenshotTextEnabled || undoEnabled;
    }
    void install() { installed_ = true; }
    void stop() { installed_ = false; }
    bool isInstalled() const { return installed_; }
    int resetCount() const { return resets_; }

signals:
    // Ctrl+V held past holdThreshold.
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
    KeyGestureQuestions* questions_ = nullptr;
    bool installed_ = false;
    int resets_ = 0;
};

}  // namespace stashwell
