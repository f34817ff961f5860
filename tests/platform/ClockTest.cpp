#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <thread>

#include "foundation/Debouncer.h"
#include "platform/fake/FakeClock.h"

using namespace stashwell;

TEST(ClockTest, WorkBoundToAnObjectRunsOnceWhenDueAndNotAfterTheObjectWent) {
    FakeClock clock;
    auto kept = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    QStringList ran;
    clock.after(1.0, kept.get(), [&] { ran << "kept"; });
    clock.after(0.5, gone.get(), [&] { ran << "gone"; });
    clock.post(kept.get(), [&] { ran << "posted"; });
    gone.reset();
    clock.advance(0.9);
    EXPECT_EQ(ran, QStringList{"posted"});
    clock.advance(0.2);
    clock.advance(5);
    EXPECT_EQ(ran, QStringList({"posted", "kept"}));
}

TEST(ClockTest, RepeatingWorkStopsWithItsHandle) {
    FakeClock clock;
    int ticks = 0, otherTicks = 0;
    auto handle = clock.every(10, [&] { ++ticks; });
    auto other = clock.every(10, [&] { ++otherTicks; });
    clock.advance(25);
    EXPECT_EQ(ticks, 2);
    handle.reset();
    clock.advance(10);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(otherTicks, 3);
}

TEST(ClockTest, WorkDispatchedFromAnyThreadRunsInOrderAtTheNextAdvance) {
    FakeClock clock;
    QStringList ran;
    clock.dispatch([&] { ran << "first"; });
    std::thread([&] { clock.dispatch([&] { ran << "from a worker"; }); }).join();
    EXPECT_TRUE(ran.isEmpty());
    clock.advance(0);
    EXPECT_EQ(ran, QStringList({"first", "from a worker"}));
}

TEST(ClockTest, DebouncerActsOnceAQuietSpellAfterTheLastTrigger) {
    FakeClock clock;
    int runs = 0;
    Debouncer debounce(clock, 1.0, [&] { ++runs; });
    debounce.trigger();
    clock.advance(0.6);
    debounce.trigger();
    clock.advance(0.9);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(debounce.isPending());
    clock.advance(0.2);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(debounce.isPending());
    debounce.trigger();
    clock.advance(1.1);
    EXPECT_EQ(runs, 2);
}
