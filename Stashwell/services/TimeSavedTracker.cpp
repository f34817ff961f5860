#include "services/TimeSavedTracker.h"

#include <QStringList>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/WorkQueue.h"

namespace stashwell {

namespace {
// Rough seconds saved per reused item, for the baseline only.
constexpr qint64 secondsPerUse = 5;

// The order of the summary's lines.
constexpr TimeSavedTracker::Event summaryOrder[] = {
    TimeSavedTracker::Event::historyPaste, TimeSavedTracker::Event::savedPaste,
    TimeSavedTracker::Event::screenshot,   TimeSavedTracker::Event::download,
    TimeSavedTracker::Event::smartAction,  TimeSavedTracker::Event::reminder,
    TimeSavedTracker::Event::markup,       TimeSavedTracker::Event::screenshotText,
    TimeSavedTracker::Event::meetingJoin,
};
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

int TimeSavedTracker::seconds(Event event) {
    switch (event) {
        case Event::historyPaste:
            return 8;
        case Event::savedPaste:
            return 12;
        case Event::screenshot:
            return 5;
        case Event::download:
            return 8;
        case Event::smartAction:
            return 45;
        case Event::reminder:
            return 4;
        case Event::markup:
            return 25;
        case Event::screenshotText:
            return 15;
        case Event::meetingJoin:
            return 20;
    }
    return 0;
}

QString TimeSavedTracker::summaryLabel(Event event) {
    switch (event) {
        case Event::historyPaste:
            return QStringLiteral("Pastes from history");
        case Event::savedPaste:
            return QStringLiteral("Saved items used");
        case Event::screenshot:
            return QStringLiteral("Screenshots ready to paste");
        case Event::download:
            return QStringLiteral("Downloads copied");
        case Event::smartAction:
            return QStringLiteral("Smart actions");
        case Event::reminder:
            return QStringLiteral("Reminders added");
        case Event::markup:
            return QStringLiteral("Screenshots marked up");
        case Event::screenshotText:
            return QStringLiteral("Text pasted from screenshots");
        case Event::meetingJoin:
            return QStringLiteral("Meetings joined");
    }
    return {};
}

void TimeSavedTracker::record(Event event, std::chrono::system_clock::time_point) {
    ++counts_[rawValue(event)];
    emit changed();
}

double TimeSavedTracker::baselineSeconds() const {
    return double(storedValue(defaults_, stored::timeSavedBaselineSeconds));
}

double TimeSavedTracker::totalSeconds() const {
    double total = baselineSeconds();
    for (const Event event : summaryOrder) total += double(count(event)) * seconds(event);
    return total;
}

QString TimeSavedTracker::summaryText() const {
    QStringList lines{QStringLiteral("Estimated time saved compared with doing it by hand:")};
    if (baselineSeconds() >= 60)
        lines.append(QStringLiteral("Earlier history: ") +
                     durationText(baselineSeconds()).value_or(QString()));
    for (const Event event : summaryOrder) {
        if (count(event) <= 0) continue;
        lines.append(summaryLabel(event) + QStringLiteral(": ") + QString::number(count(event)) +
                     QStringLiteral(" × ") + QString::number(seconds(event)) + QStringLiteral(" s"));
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> durationText(double seconds) {
    const qint64 minutes = qint64(seconds / 60);
    if (minutes < 1) return std::nullopt;
    if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min");
    const qint64 hours = minutes / 60;
    if (minutes >= 600) return QString::number(hours) + QStringLiteral(" hours");
    if (minutes % 60 == 0) return QString::number(hours) + QStringLiteral("h");
    return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes % 60) +
           QStringLiteral("m");
}

bool TimeSavedTracker::isSeeded() const { return storedValue(defaults_, stored::timeSavedBaselineSeeded); }

void TimeSavedTracker::applyBaseline(std::int64_t itemUses) {
    if (isSeeded()) return;
    storeValue(defaults_, stored::timeSavedBaselineSeconds, static_cast<qint64>(itemUses * secondsPerUse));
    storeValue(defaults_, stored::timeSavedBaselineSeeded, true);
    emit changed();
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
    counters.insert(QStringLiteral("secondsSaved"), storedValue(defaults_, stored::timeSavedBaselineSeconds));
    for (auto it = counts_.constBegin(); it != counts_.constEnd(); ++it)
        counters.insert(QStringLiteral("action_") + it.key(), it.value());
    return counters;
}

}  // namespace stashwell
