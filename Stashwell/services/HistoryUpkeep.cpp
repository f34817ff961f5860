#include "services/HistoryUpkeep.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/HistorySalvage.h"
#include "foundation/HistoryDate.h"
#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "platform/Clock.h"
#include "platform/WorkQueue.h"
#include "services/ImageStore.h"

namespace stashwell {

namespace {

QStringList toNames(const std::vector<std::string>& files) {
    QStringList names;
    names.reserve(qsizetype(files.size()));
    for (const std::string& name : files) names << QString::fromStdString(name);
    return names;
}

}  // namespace

HistoryUpkeep::HistoryUpkeep(marrowdeck::HistoryRepository& repository, ImageStore& images,
                             Preferences& preferences, Clock& clock, WorkQueue& worker, QObject* parent)
    : QObject(parent),
      repository_(repository),
      images_(images),
      preferences_(preferences),
      clock_(clock),
      worker_(worker) {}

HistoryUpkeep::~HistoryUpkeep() {
    stopping_ = true;
    std::unique_lock lock(work_.mutex);
    work_.idle.wait(lock, [this] { return work_.running == 0; });
}

void HistoryUpkeep::onWorker(std::function<void()> work) {
    {
        const std::lock_guard lock(work_.mutex);
        ++work_.running;
    }
    worker_.post([this, work = std::move(work)] {
        work();
        const std::lock_guard lock(work_.mutex);
        if (--work_.running == 0) work_.idle.notify_all();
    });
}

void HistoryUpkeep::startRetention(bool sweepOrphans) {
    prune();
    timer_ = clock_.every(pruneInterval, [this] { prune(); });
    if (!sweepOrphans) return;
    onWorker([this] { images_.sweepOrphans([this] { return namedImageFiles(); }); });
}

// Every file a history of ours names: the open one, and the damaged ones
// that repairs kept aside beside it, which may name the files of items a
// repair could not carry. None when that cannot be known: then the sweep
// removes nothing.
std::optional<QSet<QString>> HistoryUpkeep::namedImageFiles() const {
    QSet<QString> names;
    try {
        for (const std::string& name : repository_.imageFiles()) names.insert(QString::fromStdString(name));
    } catch (const std::exception& error) {
        logWarning(logImages, QStringLiteral("orphan sweep skipped: can't list the history's images: ") +
                                  QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    const std::optional<std::filesystem::path>& file = repository_.database()->writer().path();
    if (!file) return names;
    const std::optional<std::set<std::string>> kept = marrowdeck::imageFilesOfKeptHistories(*file);
    if (!kept) {
        logWarning(logImages,
                   QStringLiteral("orphan sweep skipped: a damaged history kept aside can't be read "
                                  "whole, so the image files it may name stay"));
        return std::nullopt;
    }
    for (const std::string& name : *kept) names.insert(QString::fromStdString(name));
    return names;
}

void HistoryUpkeep::prune() {
    if (pruning_) {
        pruneAgain_ = true;
        return;
    }
    pruning_ = true;
    runPrune(false);
}

void HistoryUpkeep::pruneAndCompact() {
    if (pruning_) {
        pruneAgain_ = true;
        compactAgain_ = true;
        return;
    }
    pruning_ = true;
    runPrune(true);
}

void HistoryUpkeep::runPrune(bool compact) {
    const marrowdeck::RetentionPolicy limits = preferences_.pruneLimits();
    const marrowdeck::Date now = historyDate(clock_.now());
    onWorker([this, limits, now, compact, alive = std::weak_ptr<char>(alive_)] {
        std::optional<QString> failure;
        std::int64_t removed = 0;
        try {
            // When most of the history goes, the rows that stay are set apart
            // first, in one transaction as long as they are few; the steps
            // below then drop what was left behind.
            if (const auto setApart = repository_.pruneSetApart(limits, now)) removed += setApart->removed;
            // Each step removes a few rows in one short transaction and only
            // then their files: copies recorded meanwhile wait for one step at
            // most, and a step the database refuses leaves every file.
            bool more = true;
            while (more && !stopping_) {
                const marrowdeck::PruneChunk step = repository_.pruneChunk(limits, now, rowsPerStep);
                images_.deleteFiles(toNames(step.fileNames));
                removed += step.removed;
                more = step.more;
            }
            if (compact && removed > 0 && !stopping_ && repository_.itemCount() <= compactLimitRows)
                repository_.compact();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        clock_.dispatch([this, alive, failure, removed] {
            if (!alive.lock()) return;
            pruning_ = false;
            if (failure) {
                logWarning(logHistory, QStringLiteral("couldn't prune the history: ") + *failure);
                emit pruneFailed(*failure);
            } else {
                log(logHistory, QStringLiteral("pruned the history: %1 items removed").arg(removed));
                emit pruneFinished();
            }
            if (std::exchange(pruneAgain_, false)) {
                if (std::exchange(compactAgain_, false))
                    pruneAndCompact();
                else
                    prune();
            }
        });
    });
}

bool HistoryUpkeep::clearHistory(bool everything) {
    std::vector<std::string> files;
    try {
        files = repository_.clearHistory(!everything);
    } catch (const std::exception& error) {
        logWarning(logHistory,
                   QStringLiteral("couldn't clear the history: ") + QString::fromUtf8(error.what()));
        return false;
    }
    images_.deleteFiles(toNames(files));
    return true;
}

void HistoryUpkeep::clearEverything() {
    if (clearing_) return;
    clearing_ = true;
    onWorker([this, alive = std::weak_ptr<char>(alive_)] {
        std::optional<QString> failure;
        try {
            const qint64 total = repository_.itemCount();
            qint64 removed = 0;
            bool more = true;
            while (more && !stopping_) {
                const marrowdeck::PruneChunk step = repository_.clearChunk(false, rowsPerStep);
                // A step's files go only once its rows are gone.
                images_.deleteFiles(toNames(step.fileNames));
                removed += step.removed;
                more = step.more;
                clock_.dispatch([this, alive, removed, total] {
                    if (alive.lock()) emit clearProgress(removed, std::max(total, removed));
                });
            }
            if (!stopping_) repository_.compact();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        clock_.dispatch([this, alive, failure] {
            if (!alive.lock()) return;
            clearing_ = false;
            if (failure) {
                logWarning(logHistory, QStringLiteral("couldn't delete the history: ") + *failure);
                emit clearFailed(*failure);
                return;
            }
            log(logHistory, QStringLiteral("deleted the whole history"));
            emit clearFinished();
        });
    });
}

std::optional<qint64> HistoryUpkeep::itemCount() const {
    try {
        return repository_.itemCount();
    } catch (const std::exception& error) {
        logWarning(logHistory,
                   QStringLiteral("couldn't count the history's items: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

}  // namespace stashwell
