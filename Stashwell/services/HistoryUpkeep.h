#pragma once
// Keeps the history within the user's limits and its image folder tidy:
// prunes by the retention settings (at start, every hour and on request),
// sweeps image files no item refers to, and clears the history. Pruning and
// sweeping run on a worker, in short steps, so that recording a copy or
// searching from the palette never waits long for them (when most of a large
// history goes, one first step sets the kept rows apart: see
// HistoryRepository::pruneSetApart). Main thread API.
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class Clock;
class ImageStore;
class Preferences;
class ScheduledWork;
class WorkQueue;

class HistoryUpkeep : public QObject {
    Q_OBJECT

public:
    static constexpr double pruneInterval = 3600;
    // Rows removed per step; a step is one short transaction.
    static constexpr int rowsPerStep = 50;
    // Compacting rewrites the whole file while it holds the writer, so a
    // prune compacts only a history of at most this many items (seconds).
    static constexpr qint64 compactLimitRows = 100'000;

    HistoryUpkeep(marrowdeck::HistoryRepository& repository, ImageStore& images, Preferences& preferences,
                  Clock& clock, WorkQueue& worker, QObject* parent = nullptr);
    // Stops pruning after the step under way and waits for the worker.
    ~HistoryUpkeep() override;

    // An immediate prune, the hourly prune, and (unless another copy of the
    // app may be writing images too) a sweep of orphaned images: files that
    // no history names, neither the open one nor a damaged one kept aside
    // beside it. While a history kept aside cannot be read whole, nothing is
    // swept: nothing of the user's disappears before they remove that file.
    void startRetention(bool sweepOrphans = true);
    // Prunes by the current settings on the worker. A request while a prune
    // runs makes it go once more when it is done.
    void prune();
    // A prune after the user changed the limits: afterwards a history of at
    // most compactLimitRows is compacted, so that removed text lingers
    // nowhere in the file.
    void pruneAndCompact();
    // Removes the history's items (everything, or all but pinned items and
    // items in folders) and their image files. False when the database
    // refused; then no file is touched.
    bool clearHistory(bool everything);
    // None when the database cannot be read.
    std::optional<qint64> itemCount() const;
    // Deletes every item (pinned and filed ones too) with its files on the
    // worker, a step at a time so that copies are still recorded meanwhile,
    // then compacts the file. Progress and the outcome come back as
    // signals. A request while a clearing runs is ignored.
    void clearEverything();
    bool isClearing() const { return clearing_; }

signals:
    // A prune has finished (on the main thread), or failed with its reason.
    void pruneFinished();
    void pruneFailed(const QString& reason);
    // Items deleted so far of those there were when clearing began.
    void clearProgress(qint64 removed, qint64 total);
    void clearFinished();
    void clearFailed(const QString& reason);

private:
    std::optional<QSet<QString>> namedImageFiles() const;
    void runPrune(bool compact);
    void onWorker(std::function<void()> work);

    marrowdeck::HistoryRepository& repository_;
    ImageStore& images_;
    Preferences& preferences_;
    Clock& clock_;
    WorkQueue& worker_;
    std::unique_ptr<ScheduledWork> timer_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    bool pruning_ = false;       // main thread
    bool pruneAgain_ = false;    // main thread
    bool compactAgain_ = false;  // main thread
    bool clearing_ = false;      // main thread
    std::atomic<bool> stopping_{false};
    struct {
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
    } work_;
};

}  // namespace stashwell
