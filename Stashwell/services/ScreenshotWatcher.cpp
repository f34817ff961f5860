/*
 * Finds new images in one folder and hands each path to a callback once its size has stopped
 * changing. A folder notification or a poll tick arrives on the main thread and posts to the
 * serial queue; a scan there picks candidates, a timer waits, and finishSettling() compares sizes,
 * filters by mode and calls onNewFile on the queue. Names already dealt with sit in sets touched
 * only on that queue, while the mutex guards the running flag, the timers and the subscription.
 * Callbacks hold weak pointers to the shared core, so they do nothing once it is gone.
 */
#include "services/ScreenshotWatcher.h"

#include "platform/WorkQueue.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "services/ImageExtensions.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <map>
#include <mutex>

namespace stashwell {

namespace {

struct Candidate {
    QString name;
    QString path;
    qint64 size;
    QDateTime created;
};
}  // namespace

// The members above the mutex are set during construction of the watcher and not changed
// afterwards, so both threads read them without locking. The file system, clock and queue are
// borrowed and must outlive the core.
struct ScreenshotWatcher::Core : std::enable_shared_from_this<Core> {
    QString folder;
    Mode mode;
    bool importAll;
    std::function<void(const QString&)> onNewFile;
    QDateTime importSince;
    FileSystem& files;
    Clock& clock;
    WorkQueue* queue = nullptr;

    std::mutex mutex;
    bool running = false;
    // While the folder is watched, its changes start the scans; the poll
    // runs only while it cannot be watched.
    std::unique_ptr<FolderSubscription> subscription;
    std::unique_ptr<ScheduledWork> pollTimer;
    std::unique_ptr<ScheduledWork> pendingScan;
    // Keyed by id, since a later scan can start another batch before an earlier one's wait is
    // over.
    std::map<int, std::unique_ptr<ScheduledWork>> settleWorks;
    int nextSettle = 0;
    // Queue-only state.
    QSet<QString> seen;
    // Names waiting for their second look; scan() skips them so that one file is not in two
    // batches.
    QSet<QString> settling;
    // Uptime at which a file was first found empty or changing.
    QHash<QString, double> unsettledSince;

    Core(FileSystem& f, Clock& c) : files(f), clock(c) {}

    QString pathOf(const QString& name) const { return folder + QLatin1Char('/') + name; }

    void onQueue(void (Core::*step)()) {
        queue->post([weak = weak_from_this(), step] {
            if (auto self = weak.lock()) ((*self).*step)();
        });
    }

    // Runs on the queue. Each call replaces the pending timer, so changes at 0, 0.2 and 0.4 s lead
    // to one scan at about 0.8 s.
    void scheduleScan() {
        auto work = clock.after(debounceSeconds, [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->onQueue(&Core::scan);
        });
        const std::lock_guard lock(mutex);
        pendingScan = std::move(work);
    }

    bool isRunning() {
        const std::lock_guard lock(mutex);
        return running;
    }

    Result<std::unique_ptr<FolderSubscription>> watchFolder() {
        return files.watch(folder, [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->folderChanged();
        });
    }

    // On the main thread: something in the folder changed, or the folder
    // itself went away, after which only the poll can notice it coming back.
    void folderChanged() {
        {
            const std::lock_guard lock(mutex);
            if (!running) return;
            if (subscription && !subscription->isWatching() && !pollTimer) {
                log(logScreenshots, QStringLiteral("lost the watch on %1; rescanning it every %2 s")
                                        .arg(folder)
                                        .arg(pollSeconds));
                pollTimer = startPolling();
            }
        }
        onQueue(&Core::scheduleScan);
    }

    std::unique_ptr<ScheduledWork> startPolling() {
        return clock.every(pollSeconds, [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->poll();
        });
    }

    // On the main thread, while the folder is not watched: tries to watch it
    // again (the system may have watches to spare by now, or the folder may
    // be back), and scans it either way.
    void poll() {
        std::unique_ptr<FolderSubscription> ended;
        {
            const std::lock_guard lock(mutex);
            if (!running) return;
            ended = std::move(subscription);
        }
        // Released outside the lock, because the subscription's callback takes the same mutex, and
        // before the folder is watched anew.
        ended.reset();
        Result<std::unique_ptr<FolderSubscription>> watched = watchFolder();
        std::unique_ptr<ScheduledWork> finishedPoll;
        if (watched) {
            const std::lock_guard lock(mutex);
            subscription = std::move(*watched);
            // Moved out rather than reset, so the timer goes only when poll() returns, after the
            // lock is released; this code runs inside that timer's own callback.
            finishedPoll = std::move(pollTimer);
            log(logScreenshots, QStringLiteral("watching %1 again").arg(folder));
        }
        onQueue(&Core::scan);
    }

    // A file not settled yet: look again soon, unless it has been unsettled too long.
    void notSettled(const QString& name) {
        // Example: a file first found unsettled at uptime 1000 s is retried up to 1120 s; the next
        // look after that marks it seen and schedules nothing.
        const double now = clock.uptime();
        const auto since = unsettledSince.constFind(name);
        if (since == unsettledSince.cend()) {
            unsettledSince.insert(name, now);
        } else if (now - *since > giveUpSeconds) {
            log(logScreenshots, QStringLiteral("gave up on a file that never settled"));
            unsettledSince.remove(name);
            seen.insert(name);
            return;
        }
        scheduleScan();
    }

    void scan() {
        if (!isRunning()) return;
        // A folder that turns unreadable is tried again at the next poll;
        // start() logged it if it was unreadable from the start.
        const Result<QStringList> names = files.list(folder);
        if (!names) return;
        std::vector<Candidate> candidates;
        for (const QString& name : *names) {
            // The name is the only key: a file replaced under a name already seen is not reported
            // again until start() clears the set.
            if (seen.contains(name) || settling.contains(name)) continue;
            if (name.startsWith(QLatin1Char('.')) || !hasAcceptedImageExtension(name)) continue;
            const QString path = pathOf(name);
            // A file that vanished or cannot be examined is passed over
            // quietly: there is nothing to import and nothing to tell.
            const Result<FileFacts> facts = files.facts(path);
            if (!facts || facts->isSymlink || !facts->isRegular) {
                // A link could point anywhere, at files that are not the user's pictures.
                if (facts)
                    log(logScreenshots, QStringLiteral("skipping a link or a file that is not a plain file"));
                seen.insert(name);
                continue;
            }
            if (facts->size && *facts->size > maxFileBytes) {
                log(logScreenshots, QStringLiteral("skipping oversized file (%1 bytes)").arg(*facts->size));
                seen.insert(name);
                continue;
            }
            // Too old, or without a known creation time: marked seen, so later scans skip the
            // lookup.
            if (!facts->created || *facts->created < importSince) {
                seen.insert(name);
                continue;
            }
            // An empty file may still be being written, so it gets another look instead of a place
            // in seen.
            if (!facts->size || *facts->size <= 0) {
                notSettled(name);
                continue;
            }
            settling.insert(name);
            candidates.push_back({name, path, *facts->size, *facts->created});
        }
        if (candidates.empty()) return;
        const std::lock_guard lock(mutex);
        const int id = nextSettle++;
        // The timer only hops to the queue, where finishSettling() may touch the sets. The batch
        // is copied along, as the local list is gone by then.
        settleWorks[id] = clock.after(settleSeconds, [weak = weak_from_this(), id, candidates] {
            auto self = weak.lock();
            if (!self) return;
            self->queue->post([weak, id, candidates] {
                if (auto self = weak.lock()) self->finishSettling(id, candidates);
            });
        });
    }

    void finishSettling(int id, const std::vector<Candidate>& candidates) {
        {
            const std::lock_guard lock(mutex);
            settleWorks.erase(id);
        }
        for (const Candidate& c : candidates) {
            // Cleared even after stop(), or a restarted watcher would go on skipping the name.
            settling.remove(c.name);
            if (!isRunning()) continue;
            const Result<FileFacts> again = files.facts(c.path);
            // Seen at 1.2 MB and now at 1.5 MB, or no longer readable: the name goes back for a
            // full new look after the debounce, unless its time is up.
            if (!again || again->size != c.size) {
                notSettled(c.name);
                continue;
            }
            unsettledSince.remove(c.name);
            // Marked before the mode's filter, so a rejected file is not examined again at the
            // next scan.
            seen.insert(c.name);
            QString kind;
            // Downloads mode leaves out files that carry the screen capture marker. Screenshot
            // mode checks for a capture only in the standard folders, as importAll is true
            // elsewhere.
            if (mode == Mode::downloads) {
                if (files.hasScreenCaptureMarker(c.path)) continue;
                kind = QStringLiteral("download");
            } else {
                if (!importAll && !isScreenCapture(files, c.path)) continue;
                kind = QStringLiteral("screenshot");
            }
            const double age = double(c.created.msecsTo(clock.now())) / 1000.0;
            log(logScreenshots, QStringLiteral("importing new %1 (%2 bytes, %3s after capture)")
                                    .arg(kind)
                                    .arg(c.size)
                                    .arg(QString::asprintf("%.1f", age)));
            onNewFile(c.path);
        }
    }
};

ScreenshotWatcher::ScreenshotWatcher(const QString& folder, Mode mode,
                                     std::function<void(const QString&)> onNewFile, double lookBackSeconds,
                                     FileSystem& files, Clock& clock, WorkQueue& queue)
    : core_(std::make_shared<Core>(files, clock)) {
    core_->folder = QDir::cleanPath(folder);
    core_->mode = mode;
    core_->importAll = !isStandardFolder(core_->folder);
    core_->onNewFile = std::move(onNewFile);
    // Fixed at construction, not at start(): with a look-back of 10 s, files created up to 10 s
    // before this moment pass, also after a restart.
    core_->importSince = clock.now().addMSecs(-qint64(lookBackSeconds * 1000));
    core_->queue = &queue;
}

ScreenshotWatcher::~ScreenshotWatcher() { stop(); }

bool ScreenshotWatcher::start() {
    stop();
    Core& core = *core_;
    if (const Result<QStringList> listed = core.files.list(core.folder); !listed) {
        log(logScreenshots,
            QStringLiteral("cannot read %1: %2 %3")
                .arg(core.folder, QString::number(listed.error().code), listed.error().reason));
        return false;
    }
    // Forgets the earlier run on the queue, ahead of the first scan posted below; that scan can
    // then report files from the look-back window again.
    core.queue->post([weak = std::weak_ptr<Core>(core_)] {
        if (auto self = weak.lock()) {
            self->seen.clear();
            self->unsettledSince.clear();
        }
    });
    // The folder's changes start the scans. Only where the system has no
    // watch to spare is the folder rescanned every 2 s instead, which would
    // otherwise wake the program for nothing.
    Result<std::unique_ptr<FolderSubscription>> subscription = core.watchFolder();
    // Running out of watches is the one failure that polling covers; others end here with running
    // still false.
    if (!subscription && !isOutOfWatches(subscription.error())) {
        log(logScreenshots,
            QStringLiteral("open() failed for %1 errno=%2").arg(core.folder).arg(subscription.error().code));
        return false;
    }
    if (!subscription)
        log(logScreenshots, QStringLiteral("cannot watch %1 (%2); rescanning it every %3 s")
                                .arg(core.folder, subscription.error().reason)
                                .arg(pollSeconds));
    {
        const std::lock_guard lock(core.mutex);
        if (subscription)
            core.subscription = std::move(*subscription);
        else
            core.pollTimer = core.startPolling();
        // Must be set before the scan is posted, since scan() returns at once while it is false.
        core.running = true;
    }
    log(logScreenshots,
        QStringLiteral("watching %1 mode=%2 importAll=%3")
            .arg(core.folder,
                 core.mode == Mode::screenshots ? QStringLiteral("screenshots") : QStringLiteral("downloads"),
                 core.importAll ? QStringLiteral("true") : QStringLiteral("false")));
    core.onQueue(&Core::scan);
    return true;
}

// The handles are taken under the lock and destroyed after it is released, when the function ends.
// Scans and batches already pending are left to run out: they find running false and report
// nothing, unless start() has set it again by then.
void ScreenshotWatcher::stop() {
    std::unique_ptr<FolderSubscription> subscription;
    std::unique_ptr<ScheduledWork> poll;
    {
        const std::lock_guard lock(core_->mutex);
        core_->running = false;
        subscription = std::move(core_->subscription);
        poll = std::move(core_->pollTimer);
    }
}

const QString& ScreenshotWatcher::folder() const { return core_->folder; }
ScreenshotWatcher::Mode ScreenshotWatcher::mode() const { return core_->mode; }
bool ScreenshotWatcher::importAllImages() const { return core_->importAll; }
QDateTime ScreenshotWatcher::importSince() const { return core_->importSince; }

// Compares whole paths after cleaning: a trailing slash makes no difference, a subfolder of
// Documents does not count, and links are not resolved.
bool ScreenshotWatcher::isStandardFolder(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    const QStringList standard{QDir::homePath(),
                               QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                               QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)};
    for (const QString& candidate : standard)
        if (!candidate.isEmpty() && QDir::cleanPath(candidate) == path) return true;
    return false;
}

// The translated prefixes need only begin the name. The dated form must be the whole name, so
// "2024-05-01_14-03-22_1.png" matches and "2024-05-01.png" does not. The dot in "d.écran" takes
// either kind of apostrophe.
bool ScreenshotWatcher::hasScreenshotName(const QString& fileName) {
    // GNOME ("Screenshot from …", translated), KDE Spectacle and Xfce
    // ("Screenshot_…"), scrot ("…_scrot.png"), grim ("…_grim.png"), Flameshot
    // ("2024-05-01_14-03.png"), Deepin and the Mac's "Screen Shot".
    static const QRegularExpression pattern(
        QStringLiteral("^(screen ?shot|bildschirmfoto|capture d.écran|captura de pantalla|schermata|"
                       "schermafbeelding|zrzut ekranu|snímek obrazovky|skärmbild|deepin screenshot)"
                       "|_(scrot|grim)\\.[a-z]+$"
                       "|^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}(-\\d{2})?(_\\d+)?\\.[a-z]+$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

bool ScreenshotWatcher::isScreenCapture(FileSystem& files, const QString& path) {
    return files.hasScreenCaptureMarker(path) || hasScreenshotName(QFileInfo(path).fileName());
}

}  // namespace stashwell
