#pragma once
// Watches one folder for new image files and reports each new file once.
// Folder notifications (debounced by 0.4 s) trigger scans; only a folder that
// cannot be watched (the system has no watches left, or the folder went away)
// is rescanned every 2 s instead, trying to watch it again each time. A
// file is reported once its size has held still for 0.15 s, when it was
// created within the look-back window, and — in screenshot mode on one of the
// user's standard folders — only when it looks like a screenshot. Scans run
// on the given serial queue, never on the main thread.
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace stashwell {

class Clock;
class FileSystem;
class WorkQueue;

class ScreenshotWatcher {
public:
    enum class Mode { screenshots, downloads };

    static constexpr double debounceSeconds = 0.4;
    static constexpr double pollSeconds = 2.0;
    static constexpr double settleSeconds = 0.15;
    static constexpr qint64 maxFileBytes = 60'000'000;
    // A file that stays empty or keeps growing this long is left alone, so it
    // does not keep the folder rescanned for ever.
    static constexpr double giveUpSeconds = 120.0;

    ScreenshotWatcher(const QString& folder, Mode mode, std::function<void(const QString& path)> onNewFile,
                      double lookBackSeconds, FileSystem& files, Clock& clock, WorkQueue& queue);
    ~ScreenshotWatcher();
    ScreenshotWatcher(const ScreenshotWatcher&) = delete;
    ScreenshotWatcher& operator=(const ScreenshotWatcher&) = delete;

    // Starts watching (stopping first); false when the folder cannot be listed
    // or opened for watching, with nothing left running.
    bool start();
    void stop();

    const QString& folder() const;
    Mode mode() const;
    bool importAllImages() const;
    QDateTime importSince() const;

    // The user's home, Desktop, Documents and Downloads folders.
    static bool isStandardFolder(const QString& folder);
    // A screenshot by its marker, or by a name that screenshot tools give.
    static bool isScreenCapture(FileSystem& files, const QString& path);
    static bool hasScreenshotName(const QString& fileName);

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

}  // namespace stashwell
