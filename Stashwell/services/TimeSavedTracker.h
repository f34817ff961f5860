#pragma once
// Counts time-saving actions for the time-saved estimate.
// Stand-in of the usage-statistics subsystem: holds only what the shell needs
// for now (record, seed once, lifetime counters).
#include <QHash>
#include <QString>
#include <chrono>

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class UserDefaults;

class TimeSavedTracker {
public:
    enum class Event { historyPaste, screenshot, download, screenshotText };

    explicit TimeSavedTracker(UserDefaults& defaults) : defaults_(defaults) {}

    static QString rawValue(Event event);

    void record(Event event, std::chrono::system_clock::time_point date);
    int count(Event event) const { return counts_.value(rawValue(event)); }
    // Once per installation; a failed query leaves it unseeded.
    void seedBaseline(const marrowdeck::HistoryRepository& repository);
    bool isSeeded() const;
    QHash<QString, qint64> lifetimeCounters() const;

private:
    UserDefaults& defaults_;
    QHash<QString, int> counts_;
};

}  // namespace stashwell
