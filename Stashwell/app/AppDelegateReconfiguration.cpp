// Settings take effect at once: each subscription ignores the value current
// when it was made and reconfigures its service on every later change, on a
// later turn of the main loop.
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/AppDelegate.h"
#include "app/Preferences.h"
#include "palette/PanelController.h"

namespace stashwell {

void AppDelegate::subscribePreferences() {
    const auto queued = Qt::QueuedConnection;
    // 1. Key settings → the interceptor, applied after the current work.
    for (const Setting<bool>* s : {&pref::doubleCommandEnabled, &pref::doubleShiftColorPicker,
                                   &pref::markupAfterScreenshot, &pref::screenshotTextPaste, &pref::undoPaste})
        cancellables_.push_back(preferences_.subscribe(*s, this, [this](bool) { scheduleInterceptorSettings(); }, queued));
    cancellables_.push_back(preferences_.subscribe(pref::pasteTrigger, this,
                                                   [this](PasteTrigger) { scheduleInterceptorSettings(); }, queued));
    // 2–4. Watchers.
    cancellables_.push_back(preferences_.subscribe(
        pref::screenshotImportEnabled, this,
        [this](bool) { restartCaptureWatcher(&CaptureBridge::startScreenshotWatcher); }, queued));
    cancellables_.push_back(preferences_.subscribe(
        pref::screenshotFolderPath, this, [this](const std::optional<QString>&) { restartScreenshotWatcher(); }, queued));
    cancellables_.push_back(preferences_.subscribe(
        pref::downloadImportEnabled, this,
        [this](bool) { restartCaptureWatcher(&CaptureBridge::startDownloadWatcher); }, queued));
    // 5. Appearance.
    cancellables_.push_back(
        preferences_.subscribe(pref::appearance, this, [this](AppearancePreference) { rebuildPanel(); }, queued));
    // 6. Capture on or off: the status item follows, and is built once more now.
    cancellables_.push_back(
        preferences_.subscribe(pref::captureEnabled, this, [this](bool) { rebuildStatusMenu(); }, queued));
    env_.scheduler.post(this, [this] { rebuildStatusMenu(); });
    // 7. Retention: one prune a quiet second after the last change.
    auto pruneSoon = [this] {
        const quint64 generation = ++pruneDebounce_;
        env_.scheduler.after(1.0, this, [this, generation] {
            if (generation == pruneDebounce_) pruneHistoryNow();
        });
    };
    cancellables_.push_back(preferences_.subscribe(pref::retentionDays, this, [pruneSoon](qint64) { pruneSoon(); }, queued));
    cancellables_.push_back(preferences_.subscribe(pref::maxItems, this, [pruneSoon](qint64) { pruneSoon(); }, queued));
}

void AppDelegate::scheduleInterceptorSettings() {
    env_.scheduler.post(this, [this] { applyInterceptorSettings(); });
}

void AppDelegate::restartScreenshotWatcher() { restartCaptureWatcher(&CaptureBridge::startScreenshotWatcher); }

void AppDelegate::restartCaptureWatcher(void (CaptureBridge::*start)()) { (capture_.get()->*start)(); }

void AppDelegate::rebuildPanel() {
    if (panel_) panel_->makePanel();
}

void AppDelegate::rebuildStatusMenu() { buildStatusMenu(); }

void AppDelegate::pruneHistoryNow() {
    if (!repository_) return;
    std::vector<std::string> files;
    try {
        files = repository_->applyRetention(preferences_.pruneLimits(), nowDate());
    } catch (...) {
        return;  // nothing is deleted from disk
    }
    QStringList names;
    for (const auto& name : files) names << QString::fromStdString(name);
    capture_->deleteFiles(names);
}

}  // namespace stashwell
