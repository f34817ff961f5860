#include "palette/PaletteStatus.h"

#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "foundation/Publish.h"
#include "platform/Clock.h"

namespace stashwell {

PaletteStatus::PaletteStatus(Clock& clock, const Preferences& preferences, QObject* parent)
    : QObject(parent), clock_(clock), preferences_(preferences) {}

PaletteStatus::~PaletteStatus() = default;

void PaletteStatus::showToast(const QString& text, ToastKind kind) {
    // The text and its kind change together: one announcement.
    if (toast_ != text || toastKind_ != kind) {
        toast_ = text;
        toastKind_ = kind;
        emit toastChanged();
    }
    toastWork_ = clock_.after(toastSeconds, [this] {
        auto running = std::move(toastWork_);
        if (!toast_) return;
        toast_.reset();
        toastKind_ = ToastKind::confirmation;
        emit toastChanged();
    });
}

void PaletteStatus::showFailedWrite(const QString& toast, const QString& what, const std::exception& error) {
    logWarning(logPalette,
               QStringLiteral("can't ") + what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    showToast(toast, ToastKind::failure);
}

void PaletteStatus::setTargetApp(const std::optional<QString>& name, const std::optional<QString>& bundleID) {
    // The name and the identifier change together: one announcement.
    if (name == targetAppName_ && bundleID == targetAppBundleID_) return;
    targetAppName_ = name;
    targetAppBundleID_ = bundleID;
    emit targetAppChanged();
}

void PaletteStatus::setAccessibilityTrusted(bool trusted) {
    publish(*this, accessibilityTrusted_, trusted, &PaletteStatus::accessibilityTrustedChanged);
}

void PaletteStatus::setScreenshotThumbnailOn(bool on) {
    publish(*this, screenshotThumbnailOn_, on, &PaletteStatus::screenshotThumbnailOnChanged);
}

bool PaletteStatus::needsScreenshotSetup() const {
    if (preferences_.get(pref::screenshotSetupDismissed)) return false;
    return !preferences_.get(pref::screenshotImportEnabled) ||
           !preferences_.get(pref::trashScreenshotsAfterImport) || screenshotThumbnailOn_;
}

}  // namespace stashwell
