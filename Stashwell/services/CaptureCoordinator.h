#pragma once
// Turns what the clipboard monitor hands on, new files of the screenshot and
// Downloads folders and marked-up screenshots into history items. Lives on
// the main thread; image work runs in background tasks whose results come
// back to the main thread.
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "services/CapturedContent.h"
#include "services/ImageImport.h"
#include "services/SourceApp.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class Clock;
class FileSystem;
class ImageStore;
class Preferences;
class ScheduledWork;
class ScreenshotNamer;
class ScreenshotWatcher;
class WorkQueue;

// What the coordinator must ask the shell at once, while a fresh screenshot
// file is being imported.
class ScreenshotHandoff {
public:
    virtual ~ScreenshotHandoff() = default;
    // Puts a fresh screenshot file's image on the clipboard when the user
    // wants that; whether it did.
    virtual bool copyFreshScreenshotFile(const QByteArray& bytes, const QString& extension) = 0;
};

class CaptureCoordinator : public QObject {
    Q_OBJECT

public:
    struct Workers {
        WorkQueue& background;  // image work, any number at a time
        WorkQueue& watchers;    // the folder watchers' serial queue
        // Copied texts are written here, in order, in batches; none: on the
        // watchers' queue.
        WorkQueue* recording = nullptr;
    };

    // Copied texts waiting for the history beyond these are dropped (and
    // reported), so a flood of copies cannot take all the memory.
    static constexpr std::size_t maxPendingTexts = 20'000;
    static constexpr qsizetype maxPendingBytes = 64 * 1024 * 1024;

    static constexpr double screenshotLookBack = 600;
    static constexpr double downloadLookBack = 120;
    static constexpr double freshSeconds = 60;
    static constexpr double ownDownloadSeconds = 300;
    static constexpr qint64 maxFileBytes = 60'000'000;
    // The application identity given to screenshots and to our own items.
    static inline const QString screenshotBundleID = QStringLiteral("org.gnome.Screenshot");
    static inline const QString screenshotAppName = QStringLiteral("Screenshot");
    static inline const QString ownBundleID = QStringLiteral("stashwell");
    static inline const QString ownAppName = QStringLiteral("Stashwell");

    // Results arrive on the main thread as clock work: the clock's
    // dispatch() hands them back.
    CaptureCoordinator(marrowdeck::HistoryRepository& repository, ImageStore& images,
                       Preferences& preferences, FileSystem& files, Clock& clock, Workers workers,
                       QObject* parent = nullptr);
    ~CaptureCoordinator() override;

    // Names fresh screenshots when the user wants that; none leaves the file's name.
    void setNamer(ScreenshotNamer* namer) { namer_ = namer; }
    void setScreenshotHandoff(ScreenshotHandoff* handoff) { handoff_ = handoff; }

    void handleCapture(const CapturedContent& content, const SourceApp& source);

    void startScreenshotWatcher();
    // Makes the screenshot folder in use when it is not there yet (a fresh
    // home has no ~/Pictures/Screenshots); why it could not, when it failed.
    std::optional<QString> createScreenshotFolder();
    void startDownloadWatcher();
    void importScreenshotFile(const QString& path);
    void importDownload(const QString& path);
    void saveMarkedUp(const QByteArray& png, const std::optional<marrowdeck::ClipboardItem>& source);
    void noteOwnDownload(const QString& path);

    const std::optional<QString>& screenshotWatcherError() const { return screenshotWatcherError_; }
    bool screenshotWatcherRunning() const { return screenshotWatcher_ != nullptr; }
    bool downloadWatcherRunning() const { return downloadWatcher_ != nullptr; }
    const QSet<QString>& ownDownloads() const { return ownDownloads_; }
    static QString markedUpName(const std::optional<marrowdeck::ClipboardItem>& source);

signals:
    // Every copy handed on, for the usage counts.
    void copyCaptured(const SourceApp& source);
    // A screenshot is in the history (from the clipboard or a fresh file).
    void screenshotReady(const marrowdeck::ClipboardItem& item);
    // A fresh screenshot file is in the history; `copied` when its image was
    // put on the clipboard already.
    void freshScreenshotImported(const marrowdeck::ClipboardItem& item, bool copied);
    // A fresh image in the Downloads folder is in the history.
    void freshDownloadImported(const marrowdeck::ClipboardItem& item, const QString& path);
    // A copy could not be written to the history.
    void recordFailed(const QString& reason);

private:
    struct FileRead {
        std::optional<QByteArray> bytes;
        std::optional<QDateTime> created;
    };
    void importImage(ImageImport image);
    void inBackground(std::function<void()> work) { inBackground(workers_.background, std::move(work)); }
    void inBackground(WorkQueue& queue, std::function<void()> work);
    struct PendingText {
        QString text;
        SourceApp source;
        marrowdeck::Date at;
    };
    void recordText(PendingText text);
    // On the recording queue: writes every text waiting, in one transaction.
    void recordPending();
    void reportRecordFailure(const QString& reason, std::size_t count);
    // Reads the file off the main thread, then continues on the main thread.
    void readFile(const QString& path, std::function<void(const FileRead&)> then);
    bool isFresh(const FileRead& read) const;
    void continueScreenshotFile(const QString& path, const FileRead& read);
    void continueDownload(const QString& path, const FileRead& read);
    // Runs `step` on the main thread while the coordinator lives.
    std::function<void(std::function<void()>)> onMain();
    marrowdeck::Date now() const;
    std::optional<QString> nameNewScreenshot();

    marrowdeck::HistoryRepository& repository_;
    ImageStore& images_;
    Preferences& preferences_;
    FileSystem& files_;
    Clock& clock_;
    Workers workers_;
    ScreenshotNamer* namer_ = nullptr;
    ScreenshotHandoff* handoff_ = nullptr;
    std::shared_ptr<char> alive_;

    std::unique_ptr<ScreenshotWatcher> screenshotWatcher_;
    std::unique_ptr<ScreenshotWatcher> downloadWatcher_;
    std::optional<QString> screenshotWatcherError_;
    QSet<QString> ownDownloads_;
    std::map<int, std::unique_ptr<ScheduledWork>> ownDownloadExpiries_;
    int nextExpiry_ = 0;
    struct {
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
    } background_;
    struct {
        std::mutex mutex;
        std::vector<PendingText> texts;
        qsizetype bytes = 0;
        bool scheduled = false;  // a write of the waiting texts is queued
    } pending_;
};

}  // namespace stashwell
