#pragma once
// Estimates how much time the product saves its user: counts each kind of
// time-saving action, values it at a fixed number of seconds, adds a one-time
// baseline estimated from the history that existed when counting began, and
// keeps a day-by-day record of the last five weeks for the weekly recap.
// Everything is kept in the user defaults; every action is also reported to
// the usage counters. Observable: changed() follows every new count and the
// baseline. Main thread only.
#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace marrowdeck {
class HistoryRepository;
}

namespace stashwell {

class Clock;
class Telemetry;
class UserDefaults;
class WorkQueue;

class TimeSavedTracker : public QObject {
    Q_OBJECT

public:
    // In the order of every table, loop and text.
    enum class Event {
        historyPaste,
        savedPaste,
        screenshot,
        download,
        smartAction,
        reminder,
        markup,
        screenshotText,
        meetingJoin,
    };
    static const Event allEvents[9];
    using EventCounts = std::map<Event, qint64>;

    // Without `telemetry` the actions are counted but reported to no one.
    explicit TimeSavedTracker(UserDefaults& defaults, Telemetry* telemetry = nullptr,
                              QObject* parent = nullptr);

    static QString rawValue(Event event);
    static std::optional<Event> eventFromRaw(const QString& raw);
    // What one action saves, in whole seconds, and its line in the summary.
    static int seconds(Event event);
    static QString summaryLabel(Event event);
    // "2026-03-09": day keys sort as dates.
    static QString dayKey(QDate date);

    void record(Event event, std::chrono::system_clock::time_point date);
    qint64 count(Event event) const;
    // Once per installation, from the history's usage totals: the baseline is
    // marked seeded only once they could be read, so a failed read is tried
    // again at the next launch. The query reads the whole history, so the app
    // runs it off the main thread (seedInBackground) and hands the answer back.
    void seedBaseline(const marrowdeck::HistoryRepository& repository);
    void seedInBackground(const marrowdeck::HistoryRepository& repository, WorkQueue& worker, Clock& clock);
    bool isSeeded() const;
    double baselineSeconds() const { return baselineSeconds_; }
    // The baseline plus every counted action at its seconds.
    double totalSeconds() const;
    // Counts at their seconds, without the baseline.
    static double weightedSeconds(const EventCounts& counts);
    // The counts of the `days` days ending with `end`.
    EventCounts recentCounts(int days, QDate end) const;
    // The help text of the footer's time-saved label, one line per source.
    QString summaryText() const;
    // The tracker's share of the usage report's lifetime figures.
    QHash<QString, qint64> lifetimeCounters() const;

signals:
    void changed();

private:
    void load();
    void applyBaseline(double seconds);
    void trimDaily(QDate recorded);

    UserDefaults& defaults_;
    Telemetry* telemetry_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    EventCounts counts_;
    double baselineSeconds_ = 0;
    // Day key → action name → count; names of no known action are kept.
    std::map<QString, QHash<QString, qint64>> daily_;
};

// A duration for people: "12 min", "1h", "1h 5m", "25 hours"; none under
// one minute.
std::optional<QString> durationText(double seconds);

}  // namespace stashwell
