/*
 * Estimates the time the user has saved by counting actions and weighing each with a fixed number
 * of seconds. record() raises a total and a per-day count, passes the action to telemetry, writes
 * both tallies to the user defaults and emits changed(). The constructor loads them back, leaving
 * out entries it cannot read. A baseline in seconds, computed once from the history's usage
 * totals, is added to the weighted counts for whatever happened before counting began. Summaries,
 * recent counts and lifetime counters are all derived from these tallies on request.
 */
#include "services/TimeSavedTracker.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/WorkQueue.h"
#include "services/Telemetry.h"

namespace stashwell {

namespace {
// The day record keeps this many days before the latest recording's day.
constexpr int keptDays = 35;

// A stored count: a whole number, also when it was stored as a text or a
// double; none for anything else (a list, a fraction, a negative number).
std::optional<qint64> storedCount(const QVariant& value) {
    // Stays false for a type the switch does not handle, so such a value is refused below.
    bool ok = false;
    qint64 count = 0;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            count = value.toLongLong(&ok);
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double number = value.toDouble();
            // The bound lies just under 2^53, up to which a double holds every whole number
            // exactly. 12.0 is accepted as 12, while 1.5 and infinity are refused.
            ok = std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9.0e15;
            count = qint64(number);
            break;
        }
        case QMetaType::QString:
            // " 12 " gives 12; "1.5" and "abc" do not parse as whole numbers and are refused.
            count = value.toString().trimmed().toLongLong(&ok);
            break;
        default:
            break;
    }
    if (!ok || count < 0) return std::nullopt;
    return count;
}

// The day in the system's time zone, so an action just after local midnight belongs to the new day
// whatever the UTC date is.
QDate localDate(std::chrono::system_clock::time_point date) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}
}  // namespace

// Also sets the order of the lines in summaryText(). An event missing here would not be recognised
// by eventFromRaw(), so its stored counts would not load; a new event needs an entry here and a
// case in each switch below.
const TimeSavedTracker::Event TimeSavedTracker::allEvents[9] = {
    Event::historyPaste, Event::savedPaste, Event::screenshot,     Event::download,    Event::smartAction,
    Event::reminder,     Event::markup,     Event::screenshotText, Event::meetingJoin,
};

// telemetry may be null; record() then just keeps its own tallies.
TimeSavedTracker::TimeSavedTracker(UserDefaults& defaults, Telemetry* telemetry, QObject* parent)
    : QObject(parent), defaults_(defaults), telemetry_(telemetry) {
    load();
}

// These texts are the keys of the stored counts and part of the names in telemetry. Changing one
// cuts the event off from everything stored under the old text.
QString TimeSavedTracker::rawValue(Event event) {
    switch (event) {
        case Event::historyPaste:
            return QStringLiteral("historyPaste");
        case Event::savedPaste:
            return QStringLiteral("savedPaste");
        case Event::screenshot:
            return QStringLiteral("screenshot");
        case Event::download:
            return QStringLiteral("download");
        case Event::smartAction:
            return QStringLiteral("smartAction");
        case Event::reminder:
            return QStringLiteral("reminder");
        case Event::markup:
            return QStringLiteral("markup");
        case Event::screenshotText:
            return QStringLiteral("screenshotText");
        case Event::meetingJoin:
            return QStringLiteral("meetingJoin");
    }
    return {};
}

std::optional<TimeSavedTracker::Event> TimeSavedTracker::eventFromRaw(const QString& raw) {
    for (const Event event : allEvents)
        if (rawValue(event) == raw) return event;
    return std::nullopt;
}

// Counts are stored, not seconds, so a changed weight also revalues past actions. The baseline is
// the exception: it is stored as seconds and keeps the weights in force when it was seeded.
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

// The zero padding makes the order of the texts the order of the dates for years of up to four
// digits; trimDaily() relies on this to find its cut.
QString TimeSavedTracker::dayKey(QDate date) {
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

void TimeSavedTracker::load() {
    // Each entry stands alone: one bad value loses only itself.
    const QVariantMap counts = storedValue(defaults_, stored::timeSavedCounts);
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        const auto event = eventFromRaw(it.key());
        const auto count = storedCount(it.value());
        // Needs both a known event and a readable count; otherwise the event stays absent, which
        // count() reports as 0.
        if (event && count) counts_[*event] = *count;
    }
    baselineSeconds_ = double(storedValue(defaults_, stored::timeSavedBaselineSeconds));
    const QVariantMap daily = storedValue(defaults_, stored::timeSavedDaily);
    for (auto day = daily.constBegin(); day != daily.constEnd(); ++day) {
        // A day that is not a map is passed over, and the other days still load.
        if (day.value().typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap entries = day.value().toMap();
        QHash<QString, qint64> dayCounts;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            if (const auto count = storedCount(it.value())) dayCounts.insert(it.key(), *count);
        // Event names are not checked here: an unknown one stays in the day record and is written
        // back by record(), while recentCounts() skips it. A day without a readable count is not
        // kept.
        if (!dayCounts.isEmpty()) daily_[day.key()] = dayCounts;
    }
}

qint64 TimeSavedTracker::count(Event event) const {
    const auto it = counts_.find(event);
    return it == counts_.end() ? 0 : it->second;
}

void TimeSavedTracker::record(Event event, std::chrono::system_clock::time_point date) {
    // A missing entry starts at 0, so the first action of a kind makes it 1.
    ++counts_[event];
    if (telemetry_) telemetry_->recordAction(rawValue(event), seconds(event));
    const QDate day = localDate(date);
    ++daily_[dayKey(day)][rawValue(event)];

    QVariantMap counts;
    for (const auto& [counted, count] : counts_) counts.insert(rawValue(counted), count);
    storeValue(defaults_, stored::timeSavedCounts, counts);
    // Comes before the map is built, so that the days it drops leave the stored record as well.
    trimDaily(day);
    QVariantMap daily;
    for (const auto& [key, entries] : daily_) {
        QVariantMap dayMap;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            dayMap.insert(it.key(), it.value());
        daily.insert(key, dayMap);
    }
    storeValue(defaults_, stored::timeSavedDaily, daily);
    // Emitted last, when memory and defaults agree, so a listener that reads the totals sees this
    // action.
    emit changed();
}

void TimeSavedTracker::trimDaily(QDate recorded) {
    // With 35 days or fewer nothing is dropped, however old they are; days without actions have no
    // entry and do not count.
    if (daily_.size() <= std::size_t(keptDays)) return;
    const QDate cutOff = recorded.addDays(-keptDays);
    if (!cutOff.isValid()) return;
    // Erases the keys before the cut-off and keeps the cut-off day itself: a recording on day 100
    // keeps days 65 to 100. The cut follows the day recorded, not today, so a back-dated recording
    // removes less.
    daily_.erase(daily_.begin(), daily_.lower_bound(dayKey(cutOff)));
}

double TimeSavedTracker::totalSeconds() const { return baselineSeconds_ + weightedSeconds(counts_); }

double TimeSavedTracker::weightedSeconds(const EventCounts& counts) {
    double total = 0;
    for (const auto& [event, count] : counts) total += double(count) * seconds(event);
    return total;
}

// The end day is included: with 7 days it covers the end and the six days before it. Zero or fewer
// days give an empty result.
TimeSavedTracker::EventCounts TimeSavedTracker::recentCounts(int days, QDate end) const {
    EventCounts result;
    for (int back = 0; back < days; ++back) {
        const QDate date = end.addDays(-back);
        if (!date.isValid()) continue;
        const auto day = daily_.find(dayKey(date));
        if (day == daily_.end()) continue;
        for (auto it = day->second.constBegin(); it != day->second.constEnd(); ++it)
            if (const auto event = eventFromRaw(it.key())) result[*event] += it.value();
    }
    return result;
}

QString TimeSavedTracker::summaryText() const {
    QStringList lines{QStringLiteral("Estimated time saved compared with doing it by hand:")};
    // From 60 seconds on durationText() has a text to give, so the line does not end in a blank.
    if (baselineSeconds_ >= 60)
        lines.append(QStringLiteral("Earlier history: ") +
                     durationText(baselineSeconds_).value_or(QString()));
    for (const Event event : allEvents) {
        if (count(event) <= 0) continue;
        // Shows the sum and not its result, for example "Pastes from history: 3 × 8 s".
        lines.append(summaryLabel(event) + QStringLiteral(": ") + QString::number(count(event)) +
                     QStringLiteral(" × ") + QString::number(seconds(event)) + QStringLiteral(" s"));
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> durationText(double seconds) {
    // Whole minutes, the rest cut off: 59 seconds give none, and 3,599 give "59 min".
    const qint64 minutes = qint64(seconds / 60);
    if (minutes < 1) return std::nullopt;
    if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min");
    const qint64 hours = minutes / 60;
    // Tested before the even hours, so 600 minutes read "10 hours" and not "10h". From here on
    // minutes are dropped: 650 also read "10 hours". Below it, 120 give "2h" and 90 give "1h 30m".
    if (minutes >= 600) return QString::number(hours) + QStringLiteral(" hours");
    if (minutes % 60 == 0) return QString::number(hours) + QStringLiteral("h");
    return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes % 60) +
           QStringLiteral("m");
}

// A flag of its own, because a baseline of 0 is a valid result and must not be computed again.
bool TimeSavedTracker::isSeeded() const { return storedValue(defaults_, stored::timeSavedBaselineSeeded); }

namespace {
// What the history saved before counting began, at the seconds of the
// actions it records.
double baselineOf(const marrowdeck::HistoryRepository::UsageTotals& totals) {
    using Event = TimeSavedTracker::Event;
    // With 10 item uses, 4 screenshots and 2 saved uses this is 80 + 20 + 24 = 124 seconds.
    return double(totals.itemUses) * TimeSavedTracker::seconds(Event::historyPaste) +
           double(totals.screenshots) * TimeSavedTracker::seconds(Event::screenshot) +
           double(totals.savedUses) * TimeSavedTracker::seconds(Event::savedPaste);
}
}  // namespace

void TimeSavedTracker::applyBaseline(double seconds) {
    // Asked again although the callers have checked: a background reading takes time, and another
    // seeding may have finished meanwhile.
    if (isSeeded()) return;
    baselineSeconds_ = seconds;
    storeValue(defaults_, stored::timeSavedBaselineSeconds, qint64(std::llround(seconds)));
    storeValue(defaults_, stored::timeSavedBaselineSeeded, true);
    emit changed();
}

void TimeSavedTracker::seedInBackground(const marrowdeck::HistoryRepository& repository, WorkQueue& worker,
                                        Clock& clock) {
    if (isSeeded()) return;
    // The job holds references to the repository and the clock, so both must outlive it. It does
    // not touch the tracker itself, which may be destroyed while the totals are read; the pointer
    // is merely passed on.
    worker.post([&repository, &clock, this, alive = std::weak_ptr<char>(alive_)] {
        double seconds = 0;
        try {
            seconds = baselineOf(repository.usageTotals());
        } catch (const std::exception& error) {
            // Usage statistics never trouble the user: left unseeded, and the
            // next launch tries again.
            logWarning(logHistory, QStringLiteral("couldn't read usage totals for the time saved: ") +
                                       QString::fromUtf8(error.what()));
            return;
        }
        clock.dispatch([this, alive, seconds] {
            // The lock fails once the tracker and its alive_ are gone, and the result is then
            // dropped before the pointer is used.
            if (alive.lock()) applyBaseline(seconds);
        });
    });
}

// The same seeding on the calling thread: it returns after the totals are read and applied, or
// after the failure is logged.
void TimeSavedTracker::seedBaseline(const marrowdeck::HistoryRepository& repository) {
    if (isSeeded()) return;
    try {
        applyBaseline(baselineOf(repository.usageTotals()));
    } catch (const std::exception& error) {
        // Usage statistics never trouble the user: left unseeded, and the
        // next launch tries again.
        logWarning(logHistory, QStringLiteral("couldn't read usage totals for the time saved: ") +
                                   QString::fromUtf8(error.what()));
    }
}

QHash<QString, qint64> TimeSavedTracker::lifetimeCounters() const {
    QHash<QString, qint64> counters;
    // Includes the baseline, so it can be more than the action counts below add up to at their
    // weights.
    counters.insert(QStringLiteral("secondsSaved"), std::llround(totalSeconds()));
    // Events that never happened are listed too, with 0, so the set of names does not vary.
    for (const Event event : allEvents)
        counters.insert(QStringLiteral("action_") + rawValue(event), count(event));
    return counters;
}

}  // namespace stashwell
