#pragma once
// The capture bridge over the real capture services. The image store and
// text recognition are connected; the clipboard monitor, the capture
// coordinator and the screenshot helpers are connected here as they become
// available, and until then their operations do nothing.
#include <QObject>
#include <memory>

#include "app/CaptureBridge.h"

namespace stashwell {

class ImageStore;
class TextRecognizer;

class LiveCaptureBridge final : public QObject, public CaptureBridge {
    Q_OBJECT

public:
    explicit LiveCaptureBridge(TextRecognizer& recognizer, QObject* parent = nullptr);
    ~LiveCaptureBridge() override;

    void launch(std::shared_ptr<marrowdeck::HistoryRepository> repository, Preferences& preferences,
                const QString& imagesFolder) override;
    void startMonitor() override;
    void markInternalWrite() override;
    void setCallbacks(Callbacks callbacks) override;
    void startScreenshotWatcher() override;
    std::optional<QString> screenshotWatcherError() const override;
    void startDownloadWatcher() override;
    void startRetention() override;
    void saveMarkedUp(const QByteArray& png, const std::optional<ClipboardItem>& source) override;
    void noteOwnDownload(const QString& path) override;

    std::optional<QString> imagePath(const ClipboardItem& item) const override;
    std::optional<QString> originalImagePath(const ClipboardItem& item) const override;
    bool hasBlurredCopy(const ClipboardItem& item) const override;
    QString fileExtension(const ClipboardItem& item) const override;
    void deleteFiles(const QStringList& names) override;
    void recognizeText(const QString& path, std::function<void(std::optional<QString>)> done) override;

    void setSilencerEnabled(bool enabled) override;
    void silencerBegin() override;
    void silencerScreenshotEnded() override;
    void silencerRestore() override;
    bool silencerMigrate() override;
    void namerSnapshot() override;
    std::optional<QString> namerName(const QDateTime& date) override;
    void landingBegin() override;
    void landingWait(double timeoutSeconds, std::function<void()> continuation) override;
    void landingFinish() override;
    Landing landing() const override;
    bool isScreenshotProcessRunning(double startedAfterWall) const override;

private:
    TextRecognizer& recognizer_;
    std::unique_ptr<ImageStore> images_;
    Callbacks callbacks_;
};

}  // namespace stashwell
