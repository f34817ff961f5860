#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/ClockTaskScheduler.h"
#include "platform/fake/FakeClock.h"

using namespace stashwell;

TEST(ClockTaskSchedulerTest, DelayedWorkRunsOnceWhenDueAndNotAfterItsContextWent) {
    FakeClock clock;
    ClockTaskScheduler scheduler(clock);
    auto kept = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    QStringList ran;
    scheduler.after(1.0, kept.get(), [&] { ran << "kept"; });
    scheduler.after(0.5, gone.get(), [&] { ran << "gone"; });
    scheduler.post(kept.get(), [&] { ran << "posted"; });
    gone.reset();
    clock.advance(0.9);
    EXPECT_EQ(ran, QStringList{"posted"});
    clock.advance(0.2);
    clock.advance(5);
    EXPECT_EQ(ran, QStringList({"posted", "kept"}));
}

TEST(ClockTaskSchedulerTest, RepeatingWorkStopsWithItsHandleOrContext) {
    FakeClock clock;
    ClockTaskScheduler scheduler(clock);
    auto context = std::make_unique<QObject>();
    int ticks = 0, otherTicks = 0;
    auto handle = scheduler.every(10, context.get(), [&] { ++ticks; });
    auto other = scheduler.every(10, context.get(), [&] { ++otherTicks; });
    clock.advance(25);
    EXPECT_EQ(ticks, 2);
    handle.reset();
    QCoreApplication::processEvents();
    clock.advance(10);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(otherTicks, 3);
    context.reset();
    clock.advance(30);
    EXPECT_EQ(otherTicks, 3);
    EXPECT_DOUBLE_EQ(scheduler.uptime(), clock.uptime());
}
