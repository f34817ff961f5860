#include "palette/OnboardingTour.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

// A tour on a virtual clock whose desktop the test allows or refuses.
struct TourFixture {
    FakeClock clock;
    FakeDesktop desktop;
    OnboardingTour tour{clock, desktop};

    TourFixture(bool allowed, int step) {
        desktop.trusted = allowed;
        tour.setStep(step);
    }
    // One look of the watch.
    void tick() { clock.advance(OnboardingTour::trustPollSeconds); }
    void waitForTheAdvance() { clock.advance(OnboardingTour::advanceDelaySeconds); }
};

TEST(OnboardingTourTest, StepsMoveWithinTheTourAndAnnounceOnlyChanges) {
    FakeClock clock;
    FakeDesktop desktop;
    OnboardingTour tour(clock, desktop);
    QSignalSpy changes(&tour, &OnboardingTour::stepChanged);
    tour.back();
    EXPECT_EQ(tour.step(), 0) << "never before the first page";
    EXPECT_EQ(changes.size(), 0);
    tour.setStep(7);
    tour.setStep(7);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(tour.advance());
    EXPECT_EQ(tour.step(), OnboardingTour::lastStep);
    EXPECT_FALSE(tour.advance()) << "the last page ends the tour instead";
    EXPECT_EQ(tour.step(), OnboardingTour::lastStep);
    tour.back();
    EXPECT_EQ(tour.step(), 7);
    EXPECT_EQ(changes.size(), 3);
}

TEST(OnboardingTourTest, GrantingOnThePermissionPageMovesOnOnce) {
    TourFixture f(false, OnboardingTour::permissionStep);
    QSignalSpy allowedChanges(&f.tour, &OnboardingTour::pastingAllowedChanged);
    QSignalSpy byItself(&f.tour, &OnboardingTour::movingOnByItself);
    const auto watch = f.tour.watchPastingAllowed();
    EXPECT_FALSE(f.tour.pastingAllowed());
    f.tick();
    f.desktop.trusted = true;
    f.tick();
    EXPECT_TRUE(f.tour.pastingAllowed()) << "the page shows the permission within a look";
    EXPECT_EQ(allowedChanges.size(), 1);
    EXPECT_EQ(f.tour.step(), OnboardingTour::permissionStep) << "not at once";
    f.waitForTheAdvance();
    EXPECT_EQ(f.tour.step(), 2);
    EXPECT_EQ(byItself.size(), 1);
    f.tick();
    f.tick();
    EXPECT_EQ(f.tour.step(), 2) << "once";
}

// What the automatic advance does depends on where the user is when it is due.
TEST(OnboardingTourTest, TheAutomaticAdvanceRunsOnlyWhileThePermissionPageShows) {
    const struct {
        const char* what;
        bool allowedAtStart;
        int stepWhenGranted;
        // Where the user goes between the grant and the advance (-1: nowhere).
        int stepMeanwhile;
        bool dropWatch;
        int expectedStep;
    } cases[] = {
        {"allowed before the tour showed", true, 1, -1, false, 1},
        {"granted on another page", false, 3, -1, false, 3},
        {"moved on by hand meanwhile", false, 1, 2, false, 2},
        {"went back meanwhile", false, 1, 0, false, 0},
        {"stayed", false, 1, -1, false, 2},
        {"the tour closed meanwhile", false, 1, -1, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TourFixture f(c.allowedAtStart, c.stepWhenGranted);
        auto watch = f.tour.watchPastingAllowed();
        f.desktop.trusted = true;
        f.tick();
        if (c.stepMeanwhile >= 0) f.tour.setStep(c.stepMeanwhile);
        if (c.dropWatch) watch.reset();
        f.waitForTheAdvance();
        f.waitForTheAdvance();
        EXPECT_EQ(f.tour.step(), c.expectedStep);
    }
}

TEST(OnboardingTourTest, GrantingOnAnotherPageShowsOnThePermissionPageWithoutMovingOn) {
    TourFixture f(false, 3);
    const auto watch = f.tour.watchPastingAllowed();
    f.desktop.trusted = true;
    f.tick();
    f.tour.setStep(OnboardingTour::permissionStep);
    EXPECT_TRUE(f.tour.pastingAllowed());
    f.tick();
    f.waitForTheAdvance();
    EXPECT_EQ(f.tour.step(), OnboardingTour::permissionStep);
}

TEST(OnboardingTourTest, RevokingAndGrantingAgainMovesOnAgain) {
    TourFixture f(false, OnboardingTour::permissionStep);
    const auto watch = f.tour.watchPastingAllowed();
    f.desktop.trusted = true;
    f.tick();
    f.waitForTheAdvance();
    ASSERT_EQ(f.tour.step(), 2);
    f.tour.back();
    f.desktop.trusted = false;
    f.tick();
    EXPECT_FALSE(f.tour.pastingAllowed());
    f.desktop.trusted = true;
    f.tick();
    f.waitForTheAdvance();
    EXPECT_EQ(f.tour.step(), 2);
}

TEST(OnboardingTourTest, LooksOnlyWhileWatched) {
    TourFixture f(false, OnboardingTour::permissionStep);
    f.tick();
    EXPECT_EQ(f.desktop.trustChecks, 0);
    {
        const auto watch = f.tour.watchPastingAllowed();
        f.tick();
        EXPECT_EQ(f.desktop.trustChecks, 2) << "when the watch starts, then every second";
    }
    f.tick();
    f.tick();
    EXPECT_EQ(f.desktop.trustChecks, 2);
    // A newer watch takes over from an older one.
    const auto older = f.tour.watchPastingAllowed();
    const auto newer = f.tour.watchPastingAllowed();
    const int before = f.desktop.trustChecks;
    f.tick();
    EXPECT_EQ(f.desktop.trustChecks, before + 1);
}

TEST(OnboardingTourTest, VideoAddressesAreOnTheService) {
    FakeClock clock;
    FakeDesktop desktop;
    OnboardingTour tour(clock, desktop);
    EXPECT_TRUE(tour.videoAddress("how-to").isEmpty()) << "no service known";
    tour.setServiceAddress([](const QString& path) { return QUrl("https://stashwell.example/" + path); });
    EXPECT_EQ(tour.videoAddress("how-to"), QUrl("https://stashwell.example/videos/how-to.mp4"));
    EXPECT_EQ(tour.posterAddress("how-to"), QUrl("https://stashwell.example/videos/how-to-poster.jpg"));
}

}  // namespace
