/*
 * Steps a ScreenshotLanding through fake time to check how long it follows a shot, when it holds
 * back a paste and when its waiters run. Tests call begin() as the shortcut would, put a tool in
 * the process list or not, and advance the clock so that the landing looks again.
 */
#include "services/ScreenshotLanding.h"

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeProcessList.h"
#include "services/ScreenshotProcess.h"

#include <gtest/gtest.h>

namespace stashwell {
namespace {

class ScreenshotLandingTest : public ::testing::Test {
protected:
    double wallNow() const { return double(clock.now().toMSecsSinceEpoch()) / 1000.0; }
    // The name has 15 characters because Linux cuts process names to that length. The start time
    // drops to whole seconds.
    void toolStarted(double secondsAgo) {
        processes.list.push_back(
            {99, QStringLiteral("gnome-screensho"), std::int64_t(wallNow() - secondsAgo)});
    }
    FakeClock clock;
    FakeProcessList processes;
    // Declared after the clock and the process list, which it uses.
    ScreenshotLanding landing{clock,
                              [this](double after) { return isScreenshotProcessRunning(processes, after); }};
};

TEST_F(ScreenshotLandingTest, ATrackedShotWithoutToolEndsAfterTheGraceAndTheCloseWait) {
    landing.begin();
    EXPECT_TRUE(landing.shouldDeferPaste());
    clock.advance(1.2);  // first tick past 1 s: the tool counts as closed
    ASSERT_TRUE(landing.toolClosedAt().has_value());
    EXPECT_NEAR(*landing.toolClosedAt() - *landing.startedAt(), 1.2, 1e-6);
    // 1.4 s after closing the landing still runs; the next 0.2 s makes 1.6 s and ends it.
    clock.advance(1.4);
    EXPECT_TRUE(landing.startedAt().has_value());
    clock.advance(0.2);  // more than 1.5 s after closing
    EXPECT_FALSE(landing.startedAt().has_value());
    EXPECT_FALSE(landing.shouldDeferPaste());
}

TEST_F(ScreenshotLandingTest, AToolKeptOpenEndsAfterTenMinutes) {
    landing.begin();
    toolStarted(0);
    clock.advance(599.9);
    EXPECT_TRUE(landing.sawTool());
    EXPECT_TRUE(landing.startedAt().has_value());
    EXPECT_FALSE(landing.shouldDeferPaste());  // the tool is open
    // 599.9 + 0.4 = 600.3 s, past the limit although the tool is still running.
    clock.advance(0.4);
    EXPECT_FALSE(landing.startedAt().has_value());
}

TEST_F(ScreenshotLandingTest, AToolStartedBeforeTheShortcutDoesNotCount) {
    toolStarted(3);
    landing.begin();
    clock.advance(0.2);
    EXPECT_FALSE(landing.sawTool());
    EXPECT_TRUE(isScreenshotProcessRunning(processes, 0));
    toolStarted(2);  // whole seconds equal to the bound count as after it
    clock.advance(0.2);
    EXPECT_TRUE(landing.sawTool());
}

// The second waiter asks for 5 s but runs at 2.6 s with the first, whose 2.5 s are over. finish()
// runs those still waiting, and neither a second finish() nor a later timeout runs one again.
TEST_F(ScreenshotLandingTest, WaitersRunOnceInOrderUnderTheFirstTimeout) {
    QStringList ran;
    landing.begin();
    landing.wait(2.5, [&] { ran << "first"; });
    clock.advance(1.0);
    landing.wait(5.0, [&] { ran << "second"; });
    toolStarted(0);  // keeps the landing going past the timeout
    clock.advance(1.6);
    EXPECT_EQ(ran, (QStringList{"first", "second"}));
    landing.finish();
    EXPECT_EQ(ran.size(), 2);
    landing.wait(1.0, [&] { ran << "third"; });
    landing.finish();
    EXPECT_EQ(ran.size(), 3);
    clock.advance(5);
    EXPECT_EQ(ran.size(), 3);
}

}  // namespace
}  // namespace stashwell
