#pragma once
// The capture bridge over the real capture services and their Linux
// backends: clipboard monitor, capture coordinator with its folder watchers,
// image store with text recognition, and the screenshot namer, silencer and
// landing tracker.
#include <QObject>
#include <memory>

#include "app/CaptureBridge.h"

namespace stashwell {

class CaptureCoordinator;
class ClipboardMonitor;
class ImageStore;
class Pasteboard;
class ProcessList;
class ScreenshotLanding;
class ScreenshotNamer;
class ScreenshotSilencer;
class SerialQueue;
class SoundSettings;
class TextRecognizer;
class UserDefaults;
class Workspace;

class LiveCaptureBridge final : public QObject, public CaptureBridge {
    Q_OBJECT

public:
    LiveCaptureBridge(Pasteboard& pasteboard, Workspace& workspace, UserDefaults& defaults, TextRecognizer& recognizer,
                      QObject* parent = nullptr);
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
    bool screenshotRunning(double after) const;

    Pasteboard& pasteboard_;
    Workspace& workspace_;
    TextRecognizer& recognizer_;
    std::unique_ptr<ProcessList> processes_;
    std::unique_ptr<SoundSettings> sounds_;
    std::unique_ptr<SerialQueue> watcherQueue_;
    std::unique_ptr<ScreenshotNamer> namer_;
    std::unique_ptr<ScreenshotSilencer> silencer_;
    std::unique_ptr<ScreenshotLanding> landing_;
    std::shared_ptr<marrowdeck::HistoryRepository> repository_;
    std::unique_ptr<ImageStore> images_;
    std::unique_ptr<CaptureCoordinator> coordinator_;
    std::unique_ptr<ClipboardMonitor> monitor_;
};

}  // namespace stashwell
