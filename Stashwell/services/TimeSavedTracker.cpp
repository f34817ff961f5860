#include "services/TimeSavedTracker.h"

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/WorkQueue.h"

namespace stashwell {

namespace {
const QString seededKey = QStringLiteral("timeSaved.baselineSeeded");
const QString baselineKey = QStringLiteral("timeSaved.baselineSeconds");
// Rough seconds saved per reused item, for the baseline only.
constexpr qint64 secondsPerUse = 5;
}  // namespace

QString TimeSavedTracker::rawValue(Event event) {
    switch (event) {
        case Event::historyPaste:
            return QStringLiteral("historyPaste");
        case Event::screenshot:
            return QStringLiteral("screenshot");
        case Event::download:
            return QStringLiteral("download");
        case Event::screenshotText:
            return QStringLiteral("screenshotText");
        case Event::markup:
            return QStringLiteral("markup");
        case Event::reminder:
            return QStringLiteral("reminder");
        case Event::meetingJoin:
            return QStringLiteral("meetingJoin");
        case Event::smartAction:
            return QStringLiteral("smartAction");
        case Event::savedPaste:
            return QStringLiteral("savedPaste");
    }
    return {};
}

void TimeSavedTracker::record(Event event, std::chrono::system_clock::time_point) {
    ++counts_[rawValue(event)];
}

bool TimeSavedTracker::isSeeded() const { return defaults_.boolValue(seededKey); }

void TimeSavedTracker::applyBaseline(std::int64_t itemUses) {
    if (isSeeded()) return;
    defaults_.setValue(baselineKey, static_cast<qint64>(itemUses * secondsPerUse));
    defaults_.setValue(seededKey, true);
}

void TimeSavedTracker::seedInBackground(const marrowdeck::HistoryRepository& repository, WorkQueue& worker,
                                        Clock& clock) {
    if (isSeeded()) return;
    worker.post([&repository, &clock, this, alive = std::weak_ptr<char>(alive_)] {
        std::int64_t itemUses = 0;
        try {
            itemUses = repository.usageTotals().itemUses;
        } catch (const std::exception& error) {
            // Left unseeded; the next launch tries again.
            logWarning(logHistory,
                       QStringLiteral("can't read the usage totals for the time-saved baseline: ") +
                           QString::fromUtf8(error.what()));
            return;
        }
        clock.dispatch([this, alive, itemUses] {
            if (alive.lock()) applyBaseline(itemUses);
        });
    });
}

void TimeSavedTracker::seedBaseline(const marrowdeck::HistoryRepository& repository) {
    if (isSeeded()) return;
    try {
        applyBaseline(repository.usageTotals().itemUses);
    } catch (const std::exception& error) {
        // Left unseeded; the next launch tries again.
        logWarning(logHistory, QStringLiteral("can't read the usage totals for the time-saved baseline: ") +
                                   QString::fromUtf8(error.what()));
    }
}

QHash<QString, qint64> TimeSavedTracker::lifetimeCounters() const {
    QHash<QString, qint64> counters;
    counters.insert(QStringLiteral("secondsSaved"), defaults_.integerValue(baselineKey));
    for (auto it = counts_.constBegin(); it != counts_.constEnd(); ++it)
        counters.insert(QStringLiteral("action_") + it.key(), it.value());
    return counters;
}

}  // namespace stashwell
