#include "app/LiveCaptureBridge.h"

#include <QCoreApplication>
#include <QFuture>
#include <QThreadPool>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/SerialQueue.h"
#include "platform/linux/GnomeSoundSettings.h"
#include "platform/linux/LinuxFileSystem.h"
#include "platform/linux/ProcProcessList.h"
#include "platform/linux/QtClock.h"
#include "services/CaptureCoordinator.h"
#include "services/ClipboardMonitor.h"
#include "services/ImageStore.h"
#include "services/ScreenshotLanding.h"
#include "services/ScreenshotNamer.h"
#include "services/ScreenshotProcess.h"
#include "services/ScreenshotSound.h"
#include "services/Telemetry.h"

namespace stashwell {

namespace {

void onMainThread(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

}  // namespace

LiveCaptureBridge::LiveCaptureBridge(Pasteboard& pasteboard, Workspace& workspace, UserDefaults& defaults,
                                     TextRecognizer& recognizer, QObject* parent)
    : QObject(parent),
      pasteboard_(pasteboard),
      workspace_(workspace),
      recognizer_(recognizer),
      processes_(std::make_unique<ProcProcessList>()),
      sounds_(std::make_unique<GnomeSoundSettings>()),
      watcherQueue_(std::make_unique<SerialQueue>()) {
    auto running = [this](double after) { return screenshotRunning(after); };
    namer_ = std::make_unique<ScreenshotNamer>(workspace_, QtClock::shared(), onMainThread,
                                               CaptureCoordinator::ownBundleID);
    silencer_ = std::make_unique<ScreenshotSilencer>(defaults, *sounds_, QtClock::shared(), running);
    landing_ = std::make_unique<ScreenshotLanding>(QtClock::shared(), running);
}

LiveCaptureBridge::~LiveCaptureBridge() {
    // The monitor and coordinator go before what they stand on.
    monitor_.reset();
    coordinator_.reset();
}

bool LiveCaptureBridge::screenshotRunning(double after) const {
    return ::stashwell::isScreenshotProcessRunning(*processes_, after);
}

void LiveCaptureBridge::launch(std::shared_ptr<marrowdeck::HistoryRepository> repository, Preferences& preferences,
                               const QString& imagesFolder) {
    repository_ = std::move(repository);
    images_ = std::make_unique<ImageStore>(imagesFolder, recognizer_);
    SerialQueue* watcherQueue = watcherQueue_.get();
    coordinator_ = std::make_unique<CaptureCoordinator>(
        *repository_, *images_, preferences, LinuxFileSystem::shared(), QtClock::shared(),
        CaptureCoordinator::Executors{
            [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); },
            onMainThread,
            [watcherQueue](std::function<void()> work) { watcherQueue->post(std::move(work)); },
        });
    coordinator_->countCopy = [](const SourceApp&) { ++Telemetry::shared().counts[QStringLiteral("copy")]; };
    monitor_ = std::make_unique<ClipboardMonitor>(pasteboard_, preferences, workspace_, QtClock::shared(),
                                                  [this] { return screenshotRunning(0); });
    CaptureCoordinator* coordinator = coordinator_.get();
    monitor_->onCapture = [coordinator](const CapturedContent& content, const SourceApp& source) {
        coordinator->handleCapture(content, source);
    };
}

void LiveCaptureBridge::startMonitor() { monitor_->start(); }
void LiveCaptureBridge::markInternalWrite() { monitor_->markInternalWrite(); }

void LiveCaptureBridge::setCallbacks(Callbacks callbacks) {
    coordinator_->onFreshDownload = std::move(callbacks.onFreshDownload);
    coordinator_->onScreenshotReady = std::move(callbacks.onScreenshotReady);
    coordinator_->onFreshScreenshotFile = std::move(callbacks.onFreshScreenshotFile);
    coordinator_->onFreshScreenshot = std::move(callbacks.onFreshScreenshot);
    coordinator_->nameNewScreenshot = std::move(callbacks.nameNewScreenshot);
}

void LiveCaptureBridge::startScreenshotWatcher() { coordinator_->startScreenshotWatcher(); }
std::optional<QString> LiveCaptureBridge::screenshotWatcherError() const { return coordinator_->screenshotWatcherError(); }
void LiveCaptureBridge::startDownloadWatcher() { coordinator_->startDownloadWatcher(); }
void LiveCaptureBridge::startRetention() { coordinator_->startRetention(); }

void LiveCaptureBridge::saveMarkedUp(const QByteArray& png, const std::optional<ClipboardItem>& source) {
    coordinator_->saveMarkedUp(png, source);
}

void LiveCaptureBridge::noteOwnDownload(const QString& path) { coordinator_->noteOwnDownload(path); }

std::optional<QString> LiveCaptureBridge::imagePath(const ClipboardItem& item) const { return images_->fileURL(item); }

std::optional<QString> LiveCaptureBridge::originalImagePath(const ClipboardItem& item) const {
    if (!item.imageFile) return std::nullopt;
    return images_->pathOf(QString::fromStdString(*item.imageFile));
}

bool LiveCaptureBridge::hasBlurredCopy(const ClipboardItem& item) const { return images_->hasBlurredCopy(item); }
QString LiveCaptureBridge::fileExtension(const ClipboardItem& item) const { return images_->fileExtension(item); }
void LiveCaptureBridge::deleteFiles(const QStringList& names) { images_->deleteFiles(names); }

void LiveCaptureBridge::recognizeText(const QString& path, std::function<void(std::optional<QString>)> done) {
    images_->recognizeText(path).then(this, [done = std::move(done)](std::optional<QString> text) { done(text); });
}

void LiveCaptureBridge::setSilencerEnabled(bool enabled) { silencer_->enabled = enabled; }
void LiveCaptureBridge::silencerBegin() { silencer_->begin(); }
void LiveCaptureBridge::silencerScreenshotEnded() { silencer_->screenshotEnded(); }
void LiveCaptureBridge::silencerRestore() { silencer_->restore(); }
bool LiveCaptureBridge::silencerMigrate() { return silencer_->migrate(); }
void LiveCaptureBridge::namerSnapshot() { namer_->snapshot(); }
std::optional<QString> LiveCaptureBridge::namerName(const QDateTime& date) { return namer_->name(date); }
void LiveCaptureBridge::landingBegin() { landing_->begin(); }

void LiveCaptureBridge::landingWait(double timeoutSeconds, std::function<void()> continuation) {
    landing_->wait(timeoutSeconds, std::move(continuation));
}

void LiveCaptureBridge::landingFinish() { landing_->finish(); }

CaptureBridge::Landing LiveCaptureBridge::landing() const {
    return {landing_->startedAt(), landing_->sawTool(), landing_->toolClosedAt(), landing_->startedWall()};
}

bool LiveCaptureBridge::isScreenshotProcessRunning(double startedAfterWall) const {
    return screenshotRunning(startedAfterWall);
}

}  // namespace stashwell
