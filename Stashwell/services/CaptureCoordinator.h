#pragma once
// Turns what the clipboard monitor hands on, new files of the screenshot and
// Downloads folders and marked-up screenshots into history items, and prunes
// the history. Lives on the main thread; image work runs in background tasks
// whose results come back to the main thread.
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "services/CapturedContent.h"
#include "services/ImageImport.h"
#include "services/SourceApp.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <map>
#include <memory>
#include <optional>

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class Clock;
class FileSystem;
class ImageStore;
class Preferences;
class ScheduledWork;
class ScreenshotWatcher;

class CaptureCoordinator {
public:
    using Executor = std::function<void(std::function<void()>)>;
    struct Executors {
        Executor background;    // image work, any number at a time
        Executor mainThread;    // back to the main thread
        Executor watcherQueue;  // serial queue of the folder watchers
    };

    static constexpr double screenshotLookBack = 600;
    static constexpr double downloadLookBack = 120;
    static constexpr double freshSeconds = 60;
    static constexpr double ownDownloadSeconds = 300;
    static constexpr qint64 maxFileBytes = 60'000'000;
    static constexpr double pruneInterval = 3600;
    // The application identity given to screenshots and to our own items.
    static inline const QString screenshotBundleID = QStringLiteral("org.gnome.Screenshot");
    static inline const QString screenshotAppName = QStringLiteral("Screenshot");
    static inline const QString ownBundleID = QStringLiteral("stashwell");
    static inline const QString ownAppName = QStringLiteral("Stashwell");

    CaptureCoordinator(marrowdeck::HistoryRepository& repository, ImageStore& images, Preferences& preferences,
                       FileSystem& files, Clock& clock, Executors executors);
    ~CaptureCoordinator();

    // Set by the shell; all are called on the main thread.
    std::function<void(const SourceApp&)> countCopy;  // usage statistics
    std::function<std::optional<QString>()> nameNewScreenshot;
    std::function<void(const marrowdeck::ClipboardItem&)> onScreenshotReady;
    std::function<bool(const QByteArray& bytes, const QString& ext)> onFreshScreenshotFile;
    std::function<void(const marrowdeck::ClipboardItem&, bool copied)> onFreshScreenshot;
    std::function<void(const marrowdeck::ClipboardItem&, const QString& path)> onFreshDownload;

    void handleCapture(const CapturedContent& content, const SourceApp& source);

    void startScreenshotWatcher();
    void startDownloadWatcher();
    void importScreenshotFile(const QString& path);
    void importDownload(const QString& path);
    void saveMarkedUp(const QByteArray& png, const std::optional<marrowdeck::ClipboardItem>& source);
    void noteOwnDownload(const QString& path);
    void startRetention();
    void prune();

    const std::optional<QString>& screenshotWatcherError() const { return screenshotWatcherError_; }
    bool screenshotWatcherRunning() const { return screenshotWatcher_ != nullptr; }
    bool downloadWatcherRunning() const { return downloadWatcher_ != nullptr; }
    const QSet<QString>& ownDownloads() const { return ownDownloads_; }
    static QString markedUpName(const std::optional<marrowdeck::ClipboardItem>& source);

private:
    struct FileRead {
        std::optional<QByteArray> bytes;
        std::optional<QDateTime> created;
    };
    void importImage(ImageImport import);
    void inBackground(std::function<void()> work);
    // Reads the file off the main thread, then continues on the main thread.
    void readFile(const QString& path, std::function<void(const FileRead&)> then);
    bool isFresh(const FileRead& read) const;
    void continueScreenshotFile(const QString& path, const FileRead& read);
    void continueDownload(const QString& path, const FileRead& read);
    // Runs `step` on the main thread while the coordinator lives.
    std::function<void(std::function<void()>)> onMain();
    marrowdeck::Date now() const;

    marrowdeck::HistoryRepository& repository_;
    ImageStore& images_;
    Preferences& preferences_;
    FileSystem& files_;
    Clock& clock_;
    Executors executors_;
    std::shared_ptr<char> alive_;

    std::unique_ptr<ScreenshotWatcher> screenshotWatcher_;
    std::unique_ptr<ScreenshotWatcher> downloadWatcher_;
    std::optional<QString> screenshotWatcherError_;
    std::unique_ptr<ScheduledWork> retentionTimer_;
    QSet<QString> ownDownloads_;
    std::map<int, std::unique_ptr<ScheduledWork>> ownDownloadExpiries_;
    int nextExpiry_ = 0;
    struct {
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
    } background_;
};

}  // namespace stashwell
