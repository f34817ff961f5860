#include <gtest/gtest.h>

#include <QDateTime>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/Database/DatabasePool.h"
#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/PreferenceKeys.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/InlineWorkQueues.h"
#include "services/Telemetry.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {
namespace {

TEST(TimeSavedTrackerTest, DurationTextForPeople) {
    struct {
        double seconds;
        std::optional<QString> text;
    } cases[] = {
        {0, std::nullopt}, {59, std::nullopt},  {60, "1 min"},       {720, "12 min"},
        {3599, "59 min"},  {3600, "1h"},        {3660, "1h 1m"},     {3900, "1h 5m"},
        {35999, "9h 59m"}, {36000, "10 hours"}, {90000, "25 hours"}, {7200, "2h"},
    };
    for (const auto& c : cases) EXPECT_EQ(durationText(c.seconds), c.text) << c.seconds;
}

TEST(TimeSavedTrackerTest, TotalAndSummaryCountEachActionAtItsSeconds) {
    FakeUserDefaults defaults;
    TimeSavedTracker tracker(defaults);
    EXPECT_EQ(tracker.totalSeconds(), 0);
    EXPECT_EQ(tracker.summaryText(), "Estimated time saved compared with doing it by hand:");

    int changes = 0;
    QObject::connect(&tracker, &TimeSavedTracker::changed, [&] { ++changes; });
    for (int i = 0; i < 12; ++i) tracker.record(TimeSavedTracker::Event::historyPaste, {});
    tracker.record(TimeSavedTracker::Event::meetingJoin, {});
    tracker.record(TimeSavedTracker::Event::savedPaste, {});
    EXPECT_EQ(changes, 14);
    EXPECT_EQ(tracker.totalSeconds(), 12 * 8 + 20 + 12);
    EXPECT_EQ(tracker.summaryText(),
              "Estimated time saved compared with doing it by hand:\n"
              "Pastes from history: 12 × 8 s\n"
              "Saved items used: 1 × 12 s\n"
              "Meetings joined: 1 × 20 s");
}

using Event = TimeSavedTracker::Event;

std::chrono::system_clock::time_point atNoon(QDate day) {
    return std::chrono::system_clock::time_point(
        std::chrono::milliseconds(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch()));
}

TEST(TimeSavedTrackerTest, ABadStoredCountLosesOnlyItself) {
    FakeUserDefaults defaults({{"timeSaved.counts", QVariantMap{{"historyPaste", 3},
                                                                {"savedPaste", QString("4")},
                                                                {"screenshot", QString("many")},
                                                                {"download", QVariantList{1}},
                                                                {"markup", 2.0},
                                                                {"reminder", -1},
                                                                {"smartAction", 1.5},
                                                                {"retired", 7}}},
                               {"timeSaved.daily", QVariantMap{{"2026-03-01", QVariantMap{{"markup", "2"}}},
                                                               {"2026-03-02", QString("junk")}}}});
    TimeSavedTracker tracker(defaults);
    EXPECT_EQ(tracker.count(Event::historyPaste), 3);
    EXPECT_EQ(tracker.count(Event::savedPaste), 4);  // a number stored as text
    EXPECT_EQ(tracker.count(Event::markup), 2);
    for (const Event bad : {Event::screenshot, Event::download, Event::reminder, Event::smartAction})
        EXPECT_EQ(tracker.count(bad), 0) << TimeSavedTracker::rawValue(bad).toStdString();
    EXPECT_EQ(tracker.recentCounts(1, QDate(2026, 3, 1)),
              (TimeSavedTracker::EventCounts{{Event::markup, 2}}));

    // The next recording writes the good counts back, without the bad ones.
    tracker.record(Event::historyPaste, atNoon(QDate(2026, 3, 9)));
    EXPECT_EQ(defaults.value("timeSaved.counts").toMap(),
              (QVariantMap{{"historyPaste", 4}, {"savedPaste", 4}, {"markup", 2}}));
}

TEST(TimeSavedTrackerTest, CountsAndDaysSurviveARestartAndFeedTheUsageCounts) {
    FakeUserDefaults defaults;
    Telemetry telemetry;
    {
        TimeSavedTracker tracker(defaults, &telemetry);
        tracker.record(Event::smartAction, atNoon(QDate(2026, 3, 8)));
        tracker.record(Event::smartAction, atNoon(QDate(2026, 3, 9)));
        tracker.record(Event::meetingJoin, atNoon(QDate(2026, 3, 9)));
    }
    EXPECT_EQ(telemetry.counts.value("action.smartAction"), 2);
    EXPECT_EQ(telemetry.counts.value("action.meetingJoin"), 1);
    EXPECT_EQ(telemetry.secondsSaved, 2 * 45 + 20);

    TimeSavedTracker again(defaults);
    EXPECT_EQ(again.count(Event::smartAction), 2);
    EXPECT_EQ(again.recentCounts(1, QDate(2026, 3, 9)),
              (TimeSavedTracker::EventCounts{{Event::smartAction, 1}, {Event::meetingJoin, 1}}));
    EXPECT_EQ(again.recentCounts(7, QDate(2026, 3, 14)),
              (TimeSavedTracker::EventCounts{{Event::smartAction, 2}, {Event::meetingJoin, 1}}));
    EXPECT_TRUE(again.recentCounts(7, QDate(2026, 3, 16)).empty());
    EXPECT_TRUE(again.recentCounts(0, QDate(2026, 3, 9)).empty());
    EXPECT_EQ(TimeSavedTracker::weightedSeconds(again.recentCounts(7, QDate(2026, 3, 9))), 2 * 45 + 20);
    const auto lifetime = again.lifetimeCounters();
    EXPECT_EQ(lifetime.size(), 10);
    EXPECT_EQ(lifetime.value("secondsSaved"), 110);
    EXPECT_EQ(lifetime.value("action_smartAction"), 2);
    EXPECT_TRUE(lifetime.contains("action_download"));
}

TEST(TimeSavedTrackerTest, TheDayRecordKeepsFiveWeeksOnceItGrowsPastThem) {
    FakeUserDefaults defaults;
    TimeSavedTracker tracker(defaults);
    const QDate first(2026, 1, 1);
    for (int day = 0; day < 36; ++day) tracker.record(Event::download, atNoon(first.addDays(day)));
    EXPECT_EQ(defaults.value("timeSaved.daily").toMap().size(), 36);  // the 36th day trims nothing yet
    tracker.record(Event::download, atNoon(first.addDays(36)));
    const QVariantMap daily = defaults.value("timeSaved.daily").toMap();
    EXPECT_EQ(daily.size(), 36);
    EXPECT_FALSE(daily.contains("2026-01-01"));
    EXPECT_TRUE(daily.contains("2026-01-02"));
}

TEST(TimeSavedTrackerTest, TheBaselineIsMarkedSeededOnlyAfterTheHistoryWasRead) {
    auto database = std::make_shared<marrowdeck::HistoryDatabase>();
    marrowdeck::HistoryRepository repository(database);
    const auto rename = [&](const char* sql) {
        database->writer().write([&](const marrowdeck::Connection& c) { c.executeScript(sql); });
    };
    FakeUserDefaults defaults;
    FakeClock clock;
    InlineWorkQueue worker;
    TimeSavedTracker tracker(defaults);

    rename("ALTER TABLE saved_item RENAME TO saved_item_away");
    tracker.seedBaseline(repository);
    tracker.seedInBackground(repository, worker, clock);
    clock.advance(0);
    EXPECT_FALSE(tracker.isSeeded());  // tried again at the next launch
    EXPECT_EQ(tracker.baselineSeconds(), 0);

    rename("ALTER TABLE saved_item_away RENAME TO saved_item");
    const auto saved = repository.addSavedItem(marrowdeck::SavedItem(
        "S", marrowdeck::SavedKind::snippet, "", "v", std::nullopt, atNoon(QDate(2026, 3, 1)), {}, 0));
    repository.markSavedItemUsed(saved.id, atNoon(QDate(2026, 3, 2)));
    int changes = 0;
    QObject::connect(&tracker, &TimeSavedTracker::changed, [&] { ++changes; });
    tracker.seedInBackground(repository, worker, clock);
    clock.advance(0);
    EXPECT_TRUE(tracker.isSeeded());
    EXPECT_EQ(tracker.baselineSeconds(), 12);  // one saved item used, at its seconds
    EXPECT_EQ(changes, 1);

    repository.markSavedItemUsed(saved.id, atNoon(QDate(2026, 3, 3)));
    tracker.seedBaseline(repository);
    EXPECT_EQ(tracker.baselineSeconds(), 12);  // once per installation
    EXPECT_EQ(TimeSavedTracker(defaults).baselineSeconds(), 12);
}

}  // namespace
}  // namespace stashwell
