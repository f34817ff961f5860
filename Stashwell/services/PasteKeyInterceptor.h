#pragma once
// The global key interceptor: recognises the key gestures (double Ctrl, held
// Ctrl+V, double Shift, the screenshot keys) and asks the shell what they mean.
// Stand-in of the capture subsystem: holds only what the shell needs for now
// (callbacks, settings, install state); no key watching is built yet.
#include <QString>
#include <functional>
#include <memory>

#include "app/PasteTrigger.h"
#include "services/KeyTapShared.h"

namespace stashwell {

class PasteUndo;

class PasteKeyInterceptor {
public:
    static constexpr double holdThreshold = 0.38;
    static constexpr double maxTapDuration = 0.3;
    static constexpr double maxTapGap = 0.4;

    std::function<void()> onOpenPalette;
    std::function<void()> onDoubleCommand;
    std::function<void()> onDoubleShift;
    std::function<bool()> isPaletteVisible;
    std::function<void()> onMarkupKey;
    std::function<void()> onScreenshotTextKey;
    std::function<bool()> isScreenshotTextArmed;
    std::function<void(bool controlHeld)> onScreenshotShortcut;
    std::function<bool(std::function<void()> continuation)> deferPaste;
    std::function<bool()> shouldPasteImagePath;
    std::function<void()> onTerminalImagePaste;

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
        return mode != PasteTrigger::shortcutOnly || doubleCommandEnabled || doubleShiftEnabled || markupEnabled ||
               screenshotTextEnabled || undoEnabled;
    }
    void install() { installed_ = true; }
    void stop() { installed_ = false; }
    bool isInstalled() const { return installed_; }
    int resetCount() const { return resets_; }

private:
    bool installed_ = false;
    int resets_ = 0;
};

}  // namespace stashwell
