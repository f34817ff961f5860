#pragma once
// Counts time-saving actions for the time-saved estimate.
// Stand-in of the usage-statistics subsystem: holds only what the shell needs
// for now (record, seed once, lifetime counters).
#include <QHash>
#include <QString>
#include <chrono>
#include <memory>

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class Clock;
class UserDefaults;
class WorkQueue;

class TimeSavedTracker {
public:
    enum class Event {
        historyPaste,
        screenshot,
        download,
        screenshotText,
        markup,
        reminder,
        meetingJoin,
        smartAction,
        savedPaste,
    };

    explicit TimeSavedTracker(UserDefaults& defaults) : defaults_(defaults) {}

    static QString rawValue(Event event);

    void record(Event event, std::chrono::system_clock::time_point date);
    int count(Event event) const { return counts_.value(rawValue(event)); }
    // Once per installation; a failed query leaves it unseeded. The query
    // reads the whole history, so the app runs it off the main thread
    // (seedInBackground) and hands the answer back.
    void seedBaseline(const marrowdeck::HistoryRepository& repository);
    void seedInBackground(const marrowdeck::HistoryRepository& repository, WorkQueue& worker, Clock& clock);
    bool isSeeded() const;
    QHash<QString, qint64> lifetimeCounters() const;

private:
    void applyBaseline(std::int64_t itemUses);

    UserDefaults& defaults_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    QHash<QString, int> counts_;
};

}  // namespace stashwell
