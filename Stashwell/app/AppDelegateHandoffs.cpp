// What the capture services report back: fresh downloads and screenshots go
// to the clipboard when the user wants that, and the latest screenshot is
// remembered for the key gestures. Also the settings pages' actions.
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/AppDelegate.h"
#include "app/DiagnosticLog.h"
#include "app/Preferences.h"
#include "calendar/MeetingNotifier.h"
#include "palette/PaletteModel.h"
#include "platform/Pasteboard.h"
#include "services/PasteKeyInterceptor.h"
#include "services/PasteService.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

// Time saved is recorded only once the write has succeeded, so a download that is switched off or
// can't be written leaves both the capture service and the tally untouched.
void AppDelegate::copyFreshDownload(const marrowdeck::ClipboardItem& item, const QString& filePath) {
    if (!preferences_.get(pref::copyDownloadsToClipboard)) return;
    if (!pasteService_->writeImageItem(item, filePath)) return;
    capture_->markInternalWrite();
    model_->timeSaved().record(TimeSavedTracker::Event::download, nowDate());
    log(QStringLiteral("downloads"), QStringLiteral("copied downloaded image to clipboard"));
}

// True means the image is on the clipboard. False covers both the preference being off and a
// failed write, and in either case the landing is not finished here.
bool AppDelegate::copyFreshScreenshotFile(const QByteArray& data, const QString& extension) {
    if (!preferences_.get(pref::copyScreenshotsToClipboard)) return false;
    if (!pasteService_->writeImageData(data, extension)) return false;
    capture_->markInternalWrite();
    // Read after the write, so the remembered count is the one this screenshot produced. Reading
    // it earlier would remember the previous clipboard contents.
    screenshotClipboardChange_ = env_.pasteboard.changeCount();
    capture_->landingFinish();
    log(QStringLiteral("screenshots"), QStringLiteral("copied new screenshot to clipboard"));
    return true;
}

// Unlike a download, a screenshot counts as time saved even when nothing is copied. With
// alreadyCopied true the clipboard is left alone, which avoids a second write and a second change
// count for the same picture.
void AppDelegate::copyFreshScreenshot(const marrowdeck::ClipboardItem& item, bool alreadyCopied) {
    model_->timeSaved().record(TimeSavedTracker::Event::screenshot, nowDate());
    if (!preferences_.get(pref::copyScreenshotsToClipboard) || alreadyCopied) return;
    if (!pasteService_->write(item)) return;
    capture_->markInternalWrite();
    screenshotClipboardChange_ = env_.pasteboard.changeCount();
    log(QStringLiteral("screenshots"), QStringLiteral("copied new screenshot to clipboard"));
}

void AppDelegate::noteScreenshotReady(const marrowdeck::ClipboardItem& item) {
    lastScreenshot_ = item;
    lastScreenshotAt_ = env_.scheduler.uptime();
    capture_->silencerScreenshotEnded();
    // Such a screenshot is on the clipboard without a write from here, so the current count is
    // taken as its own.
    if (item.source == marrowdeck::ItemSource::screenshotClipboard)
        screenshotClipboardChange_ = env_.pasteboard.changeCount();
    capture_->landingFinish();
    if (interceptor_->markupEnabled) {
        const qint64 window = preferences_.get(pref::markupWindowSeconds);
        // Windows under 4 seconds become 3, longer ones are kept: at uptime 100, settings of 0 and
        // 3 both arm until 103, and 10 arms until 110.
        interceptor_->markupArmedUntil = env_.scheduler.uptime() + static_cast<double>(window < 4 ? 3 : window);
    }
}

void AppDelegate::clearHistoryAction() {
    std::vector<std::string> files;
    try {
        // The repository goes first and returns the names of the files to delete. If it throws, no
        // file is touched, so entries that remain keep their images.
        files = repository_->clearHistory(false);
    } catch (...) {
        return;
    }
    QStringList names;
    for (const auto& name : files) names << QString::fromStdString(name);
    capture_->deleteFiles(names);
}

qint64 AppDelegate::itemCountAction() {
    try {
        // A failed count reads as 0, the same as an empty history.
        return repository_->itemCount();
    } catch (...) {
        return 0;
    }
}

std::optional<QString> AppDelegate::screenshotStatusAction() { return capture_->screenshotWatcherError(); }

void AppDelegate::replanMeetings() {
    if (!meetingNotifier_) return;
    env_.scheduler.post(this, [this] { meetingNotifier_->rescheduleTaskBody(); });
}

}  // namespace stashwell
