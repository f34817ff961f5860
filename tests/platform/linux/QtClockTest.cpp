#include "platform/linux/QtClock.h"

#include <gtest/gtest.h>
#include <QTest>

#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

TEST(QtClockTest, RunsDelayedAndRepeatingWorkAndStopsWhenReleased) {
    QtClock clock;
    int once = 0, repeated = 0, cancelled = 0;
    auto single = clock.after(0.01, [&] { ++once; });
    auto cancel = clock.after(0.01, [&] { ++cancelled; });
    cancel.reset();
    std::unique_ptr<ScheduledWork> repeating;
    // Work that releases its own handle while it runs.
    repeating = clock.every(0.01, [&] {
        if (++repeated == 3) repeating.reset();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return once == 1 && repeated == 3; }, testsupport::promptDeadlineMs));
    // Work due later than several more periods of the released repetition
    // and than the cancelled work: once it has run, neither ran again.
    bool later = false;
    auto marker = clock.after(0.05, [&] { later = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return later; }, testsupport::promptDeadlineMs));
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(cancelled, 0);
    EXPECT_GT(clock.uptime(), 0);
}

}  // namespace
}  // namespace stashwell
