#include "app/LiveCaptureBridge.h"

#include <QFuture>

#include "services/ImageStore.h"

namespace stashwell {

LiveCaptureBridge::LiveCaptureBridge(TextRecognizer& recognizer, QObject* parent)
    : QObject(parent), recognizer_(recognizer) {}

LiveCaptureBridge::~LiveCaptureBridge() = default;

void LiveCaptureBridge::launch(std::shared_ptr<marrowdeck::HistoryRepository>, Preferences&,
                               const QString& imagesFolder) {
    images_ = std::make_unique<ImageStore>(imagesFolder, recognizer_);
}

void LiveCaptureBridge::startMonitor() {}
void LiveCaptureBridge::markInternalWrite() {}
void LiveCaptureBridge::setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
void LiveCaptureBridge::startScreenshotWatcher() {}
std::optional<QString> LiveCaptureBridge::screenshotWatcherError() const { return std::nullopt; }
void LiveCaptureBridge::startDownloadWatcher() {}
void LiveCaptureBridge::startRetention() {}
void LiveCaptureBridge::saveMarkedUp(const QByteArray&, const std::optional<ClipboardItem>&) {}
void LiveCaptureBridge::noteOwnDownload(const QString&) {}

std::optional<QString> LiveCaptureBridge::imagePath(const ClipboardItem& item) const {
    return images_ ? images_->fileURL(item) : std::nullopt;
}

std::optional<QString> LiveCaptureBridge::originalImagePath(const ClipboardItem& item) const {
    if (!images_ || !item.imageFile) return std::nullopt;
    return images_->pathOf(QString::fromStdString(*item.imageFile));
}

bool LiveCaptureBridge::hasBlurredCopy(const ClipboardItem& item) const {
    return images_ && images_->hasBlurredCopy(item);
}

QString LiveCaptureBridge::fileExtension(const ClipboardItem& item) const {
    return images_ ? images_->fileExtension(item) : QStringLiteral("png");
}

void LiveCaptureBridge::deleteFiles(const QStringList& names) {
    if (images_) images_->deleteFiles(names);
}

void LiveCaptureBridge::recognizeText(const QString& path, std::function<void(std::optional<QString>)> done) {
    if (!images_) {
        done(std::nullopt);
        return;
    }
    images_->recognizeText(path).then(this, [done = std::move(done)](std::optional<QString> text) { done(text); });
}

void LiveCaptureBridge::setSilencerEnabled(bool) {}
void LiveCaptureBridge::silencerBegin() {}
void LiveCaptureBridge::silencerScreenshotEnded() {}
void LiveCaptureBridge::silencerRestore() {}
bool LiveCaptureBridge::silencerMigrate() { return false; }
void LiveCaptureBridge::namerSnapshot() {}
std::optional<QString> LiveCaptureBridge::namerName(const QDateTime&) { return std::nullopt; }
void LiveCaptureBridge::landingBegin() {}
void LiveCaptureBridge::landingWait(double, std::function<void()> continuation) { continuation(); }
void LiveCaptureBridge::landingFinish() {}
CaptureBridge::Landing LiveCaptureBridge::landing() const { return {}; }
bool LiveCaptureBridge::isScreenshotProcessRunning(double) const { return false; }

}  // namespace stashwell
