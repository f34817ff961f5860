#include <gtest/gtest.h>

#include "platform/fake/FakeUserDefaults.h"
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

}  // namespace
}  // namespace stashwell
