#pragma once
// Counts time-saving actions for the time-saved estimate.
// Stand-in of the usage-statistics subsystem: holds only what the shell and
// the footer need for now (record, seed once, lifetime counters, the total
// and its summary). Observable: changed() follows every new count and the
// baseline.
#include <QHash>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class Clock;
class UserDefaults;
class WorkQueue;

class TimeSavedTracker : public QObject {
    Q_OBJECT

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

    explicit TimeSavedTracker(UserDefaults& defaults, QObject* parent = nullptr)
        : QObject(parent), defaults_(defaults) {}

    static QString rawValue(Event event);
    // What one action saves, in whole seconds, and its line in the summary.
    static int seconds(Event event);
    static QString summaryLabel(Event event);

    void record(Event event, std::chrono::system_clock::time_point date);
    int count(Event event) const { return counts_.value(rawValue(event)); }
    // Once per installation; a failed query leaves it unseeded. The query
    // reads the whole history, so the app runs it off the main thread
    // (seedInBackground) and hands the answer back.
    void seedBaseline(const marrowdeck::HistoryRepository& repository);
    void seedInBackground(const marrowdeck::HistoryRepository& repository, WorkQueue& worker, Clock& clock);
    bool isSeeded() const;
    QHash<QString, qint64> lifetimeCounters() const;
    double baselineSeconds() const;
    // The baseline plus every counted action at its seconds.
    double totalSeconds() const;
    // The help text of the footer's time-saved label, one line per source.
    QString summaryText() const;

signals:
    void changed();

private:
    void applyBaseline(std::int64_t itemUses);

    UserDefaults& defaults_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    QHash<QString, int> counts_;
};

// A duration for people: "12 min", "1h", "1h 5m", "25 hours"; none under
// one minute.
std::optional<QString> durationText(double seconds);

}  // namespace stashwell
