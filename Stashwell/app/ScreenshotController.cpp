#include "app/ScreenshotController.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/TextTools/SensitiveText.h"
#include "app/NoticeSink.h"
#include "app/PaletteRequests.h"
#include "app/PanelVisibility.h"
#include "app/UsageEvents.h"
#include "foundation/HistoryDate.h"
#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/ScreenshotSettings.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "services/ClipboardWriter.h"
#include "services/ImageStore.h"
#include "services/PasteKeyInterceptor.h"
#include "services/PasteService.h"
#include "services/PasteUndo.h"
#include "services/ScreenshotLanding.h"
#include "services/ScreenshotNamer.h"
#include "services/ScreenshotSound.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

namespace {

// A folder's own name, also when its path ends with a slash.
QString lastPathComponent(const QString& path) { return QFileInfo(QDir::cleanPath(path)).fileName(); }

}  // namespace

ScreenshotController::ScreenshotController(Dependencies dependencies, QObject* parent)
    : QObject(parent), d_(dependencies) {}

bool ScreenshotController::copyFreshScreenshotFile(const QByteArray& bytes, const QString& extension) {
    if (!d_.preferences.get(pref::copyScreenshotsToClipboard)) return false;
    if (!d_.pasteService.writeImageData(bytes, extension)) return false;
    screenshotClipboardChange_ = d_.clipboard.changeCount();
    d_.landing.finish();
    log(logScreenshots, QStringLiteral("copied new screenshot to clipboard"));
    return true;
}

void ScreenshotController::copyFreshScreenshot(const marrowdeck::ClipboardItem& item, bool alreadyCopied) {
    d_.usage.record(TimeSavedTracker::Event::screenshot, historyDate(d_.clock.now()));
    if (!d_.preferences.get(pref::copyScreenshotsToClipboard) || alreadyCopied) return;
    if (!d_.pasteService.write(item)) return;
    screenshotClipboardChange_ = d_.clipboard.changeCount();
    log(logScreenshots, QStringLiteral("copied new screenshot to clipboard"));
}

void ScreenshotController::copyFreshDownload(const marrowdeck::ClipboardItem& item, const QString& filePath) {
    if (!d_.preferences.get(pref::copyDownloadsToClipboard)) return;
    if (!d_.pasteService.writeImageItem(item, filePath)) return;
    d_.usage.record(TimeSavedTracker::Event::download, historyDate(d_.clock.now()));
    log(logDownloads, QStringLiteral("copied downloaded image to clipboard"));
}

void ScreenshotController::noteScreenshotReady(const marrowdeck::ClipboardItem& item) {
    lastScreenshot_ = item;
    lastScreenshotAt_ = d_.clock.uptime();
    d_.silencer.screenshotEnded();
    if (item.source == marrowdeck::ItemSource::screenshotClipboard)
        screenshotClipboardChange_ = d_.clipboard.changeCount();
    d_.landing.finish();
    if (d_.interceptor.markupEnabled) {
        const qint64 window = d_.preferences.get(pref::markupWindowSeconds);
        d_.interceptor.markupArmedUntil =
            d_.clock.uptime() + (window < 4 ? minimumArmedSeconds : double(window));
    }
}

void ScreenshotController::screenshotShortcutPressed(bool controlHeld) {
    d_.silencer.begin();
    d_.namer.snapshot();
    // A screenshot taken straight to the clipboard never lands in the folder.
    if (!controlHeld && d_.preferences.get(pref::screenshotImportEnabled) &&
        d_.preferences.get(pref::copyScreenshotsToClipboard))
        d_.landing.begin();
}

bool ScreenshotController::deferPaste(std::function<void()> continuation) {
    if (!d_.landing.shouldDeferPaste()) return false;
    log(logScreenshots, QStringLiteral("Ctrl+V while a screenshot is landing: waiting for it"));
    d_.landing.wait(landingWaitSeconds, std::move(continuation));
    return true;
}

bool ScreenshotController::isScreenshotTextArmed() {
    if (!lastScreenshot_) return false;
    if (screenshotClipboardChange_ && *screenshotClipboardChange_ == d_.clipboard.changeCount()) return true;
    const qint64 window = d_.preferences.get(pref::markupWindowSeconds);
    return d_.clock.uptime() - lastScreenshotAt_ < std::max(minimumArmedSeconds, double(window));
}

marrowdeck::ClipboardItem ScreenshotController::currentVersion(const marrowdeck::ClipboardItem& item) {
    try {
        if (auto current = d_.repository.item(item.id)) return *current;
    } catch (const std::exception& error) {
        // The item in hand still has everything the paste needs.
        logWarning(logScreenshots,
                   QStringLiteral("can't read the screenshot again: ") + QString::fromUtf8(error.what()));
    }
    return item;
}

void ScreenshotController::pasteScreenshotText() {
    if (!lastScreenshot_) return;
    const marrowdeck::ClipboardItem taken = *lastScreenshot_;
    const std::optional<RunningApplication> target = d_.workspace.frontmostApplication();
    const marrowdeck::ClipboardItem current = currentVersion(taken);
    if (current.ocrText && !current.ocrText->empty()) {
        finishScreenshotText(taken, target, QString::fromStdString(*current.ocrText));
        return;
    }
    if (!current.imageFile) {
        finishScreenshotText(taken, target, std::nullopt);
        return;
    }
    QPointer<ScreenshotController> self(this);
    // The answer is taken on a later turn of the main loop also when the
    // recognition queue answered at once: the user may move on meanwhile.
    d_.images.recognizeText(d_.images.pathOf(QString::fromStdString(*current.imageFile)))
        .then(this, [self, id = current.id, taken, target](std::optional<QString> text) {
            if (self)
                self->d_.clock.post(self, [self, id, taken, target, text] {
                    if (text && !text->isEmpty()) {
                        try {
                            self->d_.repository.setOCRText(id, text->toStdString());
                        } catch (const std::exception& error) {
                            // The text is pasted all the same; it is read again next time.
                            logWarning(logOcr, QStringLiteral("couldn't keep recognised text: ") +
                                                   QString::fromUtf8(error.what()));
                        }
                    }
                    self->finishScreenshotText(taken, target, text);
                });
        });
}

void ScreenshotController::finishScreenshotText(const marrowdeck::ClipboardItem& taken,
                                                const std::optional<RunningApplication>& target,
                                                std::optional<QString> text) {
    auto nothingFound = [this] {
        log(logScreenshots, QStringLiteral("Ctrl+Shift+V: no text found in the screenshot"));
        d_.application.beep();
    };
    if (!text || text->isEmpty()) return nothingFound();
    if (d_.images.hasBlurredCopy(currentVersion(taken)))
        text = QString::fromStdString(marrowdeck::SensitiveText::redact(text->toStdString()));
    if (text->isEmpty()) return nothingFound();
    const auto front = d_.workspace.frontmostApplication();
    const bool same =
        front.has_value() == target.has_value() && (!front || front->processId == target->processId);
    if (!same) return;  // the user moved on while the text was read
    d_.clipboard.writeText(*text);
    const std::int64_t written = d_.clipboard.changeCount();
    QPointer<PasteService> service(&d_.pasteService);
    d_.pasteUndo.arm(target, *text, [service] {
        if (service) service->postCommandV();
    });
    d_.usage.record(TimeSavedTracker::Event::screenshotText, historyDate(d_.clock.now()));
    d_.clock.after(textRestoreSeconds, this, [this, written, taken] {
        if (d_.clipboard.changeCount() != written) return;
        if (!d_.pasteService.write(taken)) return;
        screenshotClipboardChange_ = d_.clipboard.changeCount();
    });
}

void ScreenshotController::openScreenshotMarkup() {
    if (!lastScreenshot_) return;
    d_.panel.show();
    d_.palette.openMarkup(*lastScreenshot_);
}

void ScreenshotController::repairSilentMode() {
    d_.silencer.restore();
    if (d_.silencer.migrate()) d_.preferences.set(pref::silentScreenshots, true);
    d_.silencer.enabled = d_.preferences.get(pref::silentScreenshots);
}

void ScreenshotController::setSilentScreenshots(bool on) {
    d_.silencer.enabled = on;
    if (!on) d_.silencer.restore();
}

void ScreenshotController::enableScreenshotImport() {
    d_.preferences.set(pref::screenshotImportEnabled, true);
    d_.capture.startScreenshotWatcher();
    showWatcherResult(QStringLiteral("Watching ") + lastPathComponent(d_.preferences.screenshotFolderURL()) +
                      QStringLiteral(" for screenshots"));
}

void ScreenshotController::setUpScreenshots() {
    // A set-up that fails changes no setting, so the offer stays for another try.
    if (const std::optional<QString> failure = d_.capture.createScreenshotFolder()) {
        d_.notices.showFailure(QStringLiteral("Couldn't create the screenshot folder"));
        d_.systemLog.console(QStringLiteral("Stashwell: ") + *failure);
        d_.palette.screenshotSetupChanged();
        return;
    }
    const bool importWasOn = d_.preferences.get(pref::screenshotImportEnabled);
    const bool trashWasOn = d_.preferences.get(pref::trashScreenshotsAfterImport);
    d_.preferences.set(pref::screenshotImportEnabled, true);
    d_.preferences.set(pref::trashScreenshotsAfterImport, true);
    d_.capture.startScreenshotWatcher();
    if (const std::optional<QString> unreadable = d_.capture.screenshotWatcherError()) {
        d_.preferences.set(pref::screenshotImportEnabled, importWasOn);
        d_.preferences.set(pref::trashScreenshotsAfterImport, trashWasOn);
        d_.capture.startScreenshotWatcher();
        d_.notices.showFailure(QStringLiteral("Can't read the screenshot folder"));
        d_.systemLog.console(QStringLiteral("Stashwell: ") + *unreadable);
        d_.palette.screenshotSetupChanged();
        return;
    }
    d_.screenshotSettings.setValue(ScreenshotSettingsKey::showThumbnail, false);
    if (const Result<void> saved = d_.screenshotSettings.synchronize(); !saved) {
        // Imports are on; the thumbnail stays as the settings file says, and
        // nobody is told it went.
        logWarning(logScreenshots,
                   QStringLiteral("couldn't save the screenshot settings: ") + saved.error().reason);
        d_.notices.showFailure(
            QStringLiteral("Screenshots are set up, but their settings couldn't be saved"));
        d_.systemLog.console(QStringLiteral("Stashwell: couldn't save the screenshot settings: ") +
                             saved.error().reason);
        d_.palette.screenshotSetupChanged();
        return;
    }
    d_.palette.screenshotThumbnailTurnedOff();
    showWatcherResult(QStringLiteral("Screenshots are set up: take one with Print Screen"));
}

void ScreenshotController::showWatcherResult(const QString& successToast) {
    if (const auto error = d_.capture.screenshotWatcherError()) {
        d_.notices.showFailure(QStringLiteral("Can't read the screenshot folder"));
        d_.systemLog.console(QStringLiteral("Stashwell: ") + *error);
    } else {
        d_.notices.showNotice(successToast);
    }
    d_.palette.screenshotSetupChanged();
}

void ScreenshotController::openScreenshotOptions() {
    d_.panel.hide(QStringLiteral("screenshot options"), [self = QPointer<ScreenshotController>(this)] {
        if (self) self->openScreenshotApp();
    });
}

std::optional<QString> ScreenshotController::screenshotStatus() const {
    return d_.capture.screenshotWatcherError();
}

void ScreenshotController::openScreenshotApp() {
    // The desktop's own screenshot tool, whichever is installed.
    const std::pair<const char*, QStringList> tools[] = {
        {"gnome-screenshot", {QStringLiteral("--interactive")}},
        {"spectacle", {}},
        {"xfce4-screenshooter", {}},
        {"flameshot", {QStringLiteral("gui")}},
    };
    for (const auto& [program, arguments] : tools) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty() && QProcess::startDetached(path, arguments)) return;
    }
    logWarning(logScreenshots, QStringLiteral("no screenshot tool found"));
}

}  // namespace stashwell
