#pragma once
// What the palette tells the user around its content: the toast that
// confirms an action for a moment, the application a paste goes to, whether
// Stashwell may drive the keyboard (pasting and the Accessibility request
// follow it), and whether the desktop's screenshot tool still shows its own
// thumbnail (the screenshot set-up offer follows it). Each value has its own
// change signal, which fires only when the value changed. The palette model
// owns it and sets it when the palette shows; the footer and the notice
// banners draw it. Main thread only.
#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

#include "palette/ToastKind.h"

namespace stashwell {

class Clock;
class Preferences;
class ScheduledWork;

class PaletteStatus : public QObject {
    Q_OBJECT

public:
    static constexpr double toastSeconds = 1.6;

    PaletteStatus(Clock& clock, const Preferences& preferences, QObject* parent = nullptr);
    ~PaletteStatus() override;

    const std::optional<QString>& toast() const { return toast_; }
    // Whether the toast shown reports a failure.
    ToastKind toastKind() const { return toastKind_; }
    // Shows the text for toastSeconds; a newer toast restarts the time.
    void showToast(const QString& text, ToastKind kind = ToastKind::confirmation);
    // Shows the failure toast of a write that failed and logs why (`what`:
    // what could not be done, as "delete a folder").
    void showFailedWrite(const QString& toast, const QString& what, const std::exception& error);

    // The application in front when the palette opened, where a paste goes.
    const std::optional<QString>& targetAppName() const { return targetAppName_; }
    const std::optional<QString>& targetAppBundleID() const { return targetAppBundleID_; }
    void setTargetApp(const std::optional<QString>& name, const std::optional<QString>& bundleID);

    bool accessibilityTrusted() const { return accessibilityTrusted_; }
    void setAccessibilityTrusted(bool trusted);

    bool screenshotThumbnailOn() const { return screenshotThumbnailOn_; }
    void setScreenshotThumbnailOn(bool on);
    // Whether the screenshot set-up still has something to do and the user
    // has not put the offer away.
    bool needsScreenshotSetup() const;

signals:
    void toastChanged();
    void targetAppChanged();
    void accessibilityTrustedChanged();
    void screenshotThumbnailOnChanged();

private:
    Clock& clock_;
    const Preferences& preferences_;
    std::optional<QString> toast_;
    ToastKind toastKind_ = ToastKind::confirmation;
    std::unique_ptr<ScheduledWork> toastWork_;
    std::optional<QString> targetAppName_;
    std::optional<QString> targetAppBundleID_;
    bool accessibilityTrusted_ = false;
    bool screenshotThumbnailOn_ = true;
};

}  // namespace stashwell
