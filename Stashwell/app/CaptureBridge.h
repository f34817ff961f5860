#pragma once
// The shell's view of the capture services it creates and drives: the
// clipboard monitor, the capture coordinator with its folder watchers and
// retention, the image store, and the screenshot namer, silencer and
// landing tracker. The shell wires their callbacks and calls these
// operations; everything else about capturing is theirs.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class Preferences;

class CaptureBridge {
public:
    using ClipboardItem = marrowdeck::ClipboardItem;

    struct Callbacks {
        std::function<void(const ClipboardItem& item, const QString& filePath)> onFreshDownload;
        std::function<void(const ClipboardItem& item)> onScreenshotReady;
        std::function<bool(const QByteArray& data, const QString& extension)> onFreshScreenshotFile;
        std::function<void(const ClipboardItem& item, bool alreadyCopied)> onFreshScreenshot;
        std::function<std::optional<QString>()> nameNewScreenshot;
    };

    // The screenshot-landing tracker's state (uptimes in seconds).
    struct Landing {
        std::optional<double> startedAt;
        bool sawTool = false;
        std::optional<double> toolClosedAt;
        double startedWall = 0;  // seconds since 1970
    };

    virtual ~CaptureBridge() = default;

    // Creates the image store on imagesFolder, the coordinator over the
    // repository and the monitor (not started; it starts from the
    // clipboard's current state so what is there at launch is not captured).
    virtual void launch(std::shared_ptr<marrowdeck::HistoryRepository> repository, Preferences& preferences,
                        const QString& imagesFolder) = 0;
    // Starts the monitor; each copy goes straight to the coordinator.
    virtual void startMonitor() = 0;
    virtual void markInternalWrite() = 0;

    virtual void setCallbacks(Callbacks callbacks) = 0;
    virtual void startScreenshotWatcher() = 0;
    virtual std::optional<QString> screenshotWatcherError() const = 0;
    virtual void startDownloadWatcher() = 0;
    virtual void startRetention() = 0;
    virtual void saveMarkedUp(const QByteArray& png, const std::optional<ClipboardItem>& source) = 0;
    virtual void noteOwnDownload(const QString& path) = 0;

    // Images: the file to read for an item (its blurred copy when it has
    // one), the original file, whether a blurred copy exists, the extension
    // its image is saved under, file deletion and text recognition.
    virtual std::optional<QString> imagePath(const ClipboardItem& item) const = 0;
    virtual std::optional<QString> originalImagePath(const ClipboardItem& item) const = 0;
    virtual bool hasBlurredCopy(const ClipboardItem& item) const = 0;
    virtual QString fileExtension(const ClipboardItem& item) const = 0;
    virtual void deleteFiles(const QStringList& names) = 0;
    // Calls done on the main thread with the recognised text, or none.
    virtual void recognizeText(const QString& path, std::function<void(std::optional<QString>)> done) = 0;

    // Screenshot helpers.
    virtual void setSilencerEnabled(bool enabled) = 0;
    virtual void silencerBegin() = 0;
    virtual void silencerScreenshotEnded() = 0;
    virtual void silencerRestore() = 0;
    virtual bool silencerMigrate() = 0;
    virtual void namerSnapshot() = 0;
    virtual std::optional<QString> namerName(const QDateTime& date) = 0;
    virtual void landingBegin() = 0;
    virtual void landingWait(double timeoutSeconds, std::function<void()> continuation) = 0;
    virtual void landingFinish() = 0;
    virtual Landing landing() const = 0;
    virtual bool isScreenshotProcessRunning(double startedAfterWall) const = 0;
};

}  // namespace stashwell
