/*
 * Walks the onboarding tour step by step and checks that the page, the footer and the model stay
 * in agreement. The model holds the current step and the view redraws from it; buttons in the view
 * send out requests, which a separate connection turns into changes of the model. Some tests use
 * that connection, one leaves it out to see the bare requests, and one goes through the whole
 * palette window. Time passes through the fixture's settle call, which the polling and the delayed
 * advance depend on.
 */
#include "views/onboarding/OnboardingView.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "support/qt/PaletteFixture.h"
#include "views/kit/Theme.h"
#include "views/onboarding/KeyCap.h"
#include "views/onboarding/OnboardingPages.h"
#include "views/onboarding/PageDots.h"
#include "views/onboarding/VideoScreen.h"
#include "views/panel/PaletteView.h"

namespace stashwell {
namespace {

using palettetest::PaletteFixture;

// The page has to contain a label named "stepTitle", because the lookup is used without a check.
QString pageTitle(const OnboardingView& view) { return view.page()->findChild<QLabel*>("stepTitle")->text(); }

// Whether the current page shows a widget (a control, a label) read out as `name`.
bool pageShows(const OnboardingView& view, const QString& name) {
    // Visibility is asked relative to the page, so the answer does not depend on whether the
    // window itself is on screen. A button matches by its text or its accessible name, while a
    // label matches by accessible name alone.
    for (const QWidget* widget : view.page()->findChildren<QWidget*>())
        if (widget->isVisibleTo(view.page()) &&
            (widget->accessibleName() == name ||
             (qobject_cast<const QAbstractButton*>(widget) &&
              static_cast<const QAbstractButton*>(widget)->text() == name)))
            return true;
    return false;
}

// The tour streams its video from a service (here one the fixture's fake
// HTTP client stands for).
void offerVideo(OnboardingTour& tour) {
    // The base address is stored inside the function by value, so it stays usable after this
    // helper returns.
    tour.setServiceAddress(
        [base = QUrl("http://127.0.0.1:9/")](const QString& path) { return base.resolved(QUrl(path)); });
}

// The fixture is declared before the view and so is destroyed after it. The view refers to the
// fixture's model and preferences and must go first.
struct TourView {
    PaletteFixture f;
    std::unique_ptr<OnboardingView> view;

    explicit TourView(int step, bool trusted = true) {
        // The grant is set before the tour opens, because the permission page treats a grant it
        // finds on opening differently from one that arrives later.
        f.desktop.trusted = trusted;
        f.show();
        f.model().showOnboarding();
        // The step is chosen before the view is built, so the view starts on that page and does
        // not have to change to it.
        f.model().onboarding().setStep(step);
        view = std::make_unique<OnboardingView>(f.model().onboarding(), f.prefs);
        // Without this connection the buttons would emit their signals and the model would not
        // move.
        PaletteView::connectOnboarding(*view, f.model());
        // With no fade a page change is complete at once, and the tests can read the new page
        // right after a click.
        view->setFadeMilliseconds(0);
        view->show();
    }
};

TEST(OnboardingViewTest, FooterAndPageFollowTheStep) {
    for (int step = 0; step <= OnboardingTour::lastStep; ++step) {
        SCOPED_TRACE(step);
        TourView t(step);
        const OnboardingView& view = *t.view;
        EXPECT_EQ(view.size(), QSize(760, 480));
        EXPECT_EQ(view.backButton()->isVisible(), step > 0);
        EXPECT_EQ(view.forwardButton()->text(),
                  step == OnboardingTour::lastStep ? "Start Using Stashwell" : "Continue");
        // Steps count from 0 in the model and from 1 for the reader: step 0 is read out as "Step 1
        // of 9" and step 8 as "Step 9 of 9".
        EXPECT_EQ(view.dots()->accessibleName(), QString("Step %1 of 9").arg(step + 1));
        EXPECT_EQ(view.dots()->dots().size(), 9);
        EXPECT_EQ(view.dots()->dots()[step].width(), PageDots::currentWidth);
        EXPECT_EQ(pageTitle(view), onboardingPageText(step).title);
        EXPECT_EQ(view.page()->property("step").toInt(), step);
    }
}

TEST(OnboardingViewTest, FooterButtonsAndSkipMoveAndEndTheTour) {
    // Starts one step before the end, so one click reaches the last page and the next forward
    // click from there closes the tour.
    TourView t(7);
    t.view->forwardButton()->click();
    EXPECT_EQ(t.f.model().onboarding().step(), 8);
    EXPECT_EQ(pageTitle(*t.view), "A few keys to remember");
    t.view->backButton()->click();
    EXPECT_EQ(t.f.model().onboarding().step(), 7);
    t.f.model().onboarding().setStep(8);
    t.view->forwardButton()->click();
    EXPECT_FALSE(t.f.model().overlay());
    // Finishing and skipping both record that the welcome was seen.
    EXPECT_TRUE(t.f.prefs.get(pref::hasSeenWelcome));

    TourView skipping(3);
    skipping.view->skipButton()->click();
    EXPECT_FALSE(skipping.f.model().overlay());
    EXPECT_TRUE(skipping.f.prefs.get(pref::hasSeenWelcome));
    EXPECT_EQ(skipping.f.model().onboarding().step(), 3) << "kept until the tour opens again";
}

// The view is not connected to the model here, so the list of requests is the whole effect of the
// clicks.
TEST(OnboardingViewTest, BuiltAloneTheViewAndTheVideoReportWhatTheUserAsks) {
    PaletteFixture f;
    f.show();
    offerVideo(f.model().onboarding());
    OnboardingView view(f.model().onboarding(), f.prefs);
    view.setFadeMilliseconds(0);
    QStringList asked;
    QObject::connect(&view, &OnboardingView::skipRequested, [&] { asked << "skip"; });
    QObject::connect(&view, &OnboardingView::continueRequested, [&] { asked << "continue"; });
    QObject::connect(&view, &OnboardingView::videoRequested, [&] { asked << "video"; });
    QObject::connect(&view, &OnboardingView::screenshotSetUpRequested, [&] { asked << "screenshots"; });
    view.page()->findChild<QPushButton*>("watchVideo")->click();
    view.forwardButton()->click();
    view.skipButton()->click();
    // The test moves the model itself, as the view will not. The view still follows the change,
    // which is how the screenshot button comes to be on the page.
    f.model().onboarding().setStep(OnboardingView::screenshotStep);
    view.page()->findChild<QPushButton*>("setUpScreenshots")->click();
    EXPECT_EQ(asked, QStringList({"video", "continue", "skip", "screenshots"}));
    EXPECT_EQ(f.model().onboarding().step(), OnboardingView::screenshotStep)
        << "the view moves nothing itself";
    EXPECT_FALSE(f.model().overlay());
    EXPECT_TRUE(f.commands.empty());

    VideoScreen screen(f.model().onboarding(), f.http);
    int done = 0;
    QObject::connect(&screen, &VideoScreen::doneRequested, [&] { ++done; });
    screen.doneButton()->click();
    // Escape and the button have to raise the same request, so the count ends at 2.
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_EQ(done, 2);
}

TEST(OnboardingViewTest, ThePermissionPageShowsTheGrantAndMovesOn) {
    TourView t(1, false);
    EXPECT_TRUE(pageShows(*t.view, "Pasting is off"));
    EXPECT_FALSE(pageShows(*t.view, "Pasting is on"));
    EXPECT_FALSE(t.view->page()->findChild<QPushButton*>()) << "nothing to press on X11";

    t.f.desktop.trusted = true;
    // Two waits are needed: the first lets the poll notice the grant and change the text, the
    // second lets the page move on. Between them the step must still be 1, so the user gets to
    // read the result.
    t.f.settle(OnboardingTour::trustPollSeconds);
    EXPECT_TRUE(pageShows(*t.view, "Pasting is on"));
    EXPECT_EQ(t.f.model().onboarding().step(), 1);
    t.f.settle(OnboardingTour::advanceDelaySeconds);
    EXPECT_EQ(t.f.model().onboarding().step(), 2);
    EXPECT_EQ(pageTitle(*t.view), "One click: make screenshots instant");
}

TEST(OnboardingViewTest, OpenedWhenAlreadyAllowedThePermissionPageStays) {
    TourView t(1, true);
    EXPECT_TRUE(pageShows(*t.view, "Pasting is on"));
    // A grant that was there from the start must not trigger the delayed advance, or someone going
    // back to this page would be carried off it again.
    t.f.settle(5);
    EXPECT_EQ(t.f.model().onboarding().step(), 1);
}

TEST(OnboardingViewTest, TheViewLooksOnlyWhileItShows) {
    TourView t(1, false);
    t.f.settle(OnboardingTour::trustPollSeconds);
    // The count is taken after at least one poll has run. Destroying the view must then freeze it,
    // which shows that the polling ends with the view.
    const int checks = t.f.desktop.trustChecks;
    EXPECT_GT(checks, 0);
    t.view.reset();
    t.f.settle(5);
    EXPECT_EQ(t.f.desktop.trustChecks, checks);
}

TEST(OnboardingViewTest, TheScreenshotPageOffersTheSetUpUntilItIsDone) {
    TourView t(2);
    t.f.desktop.thumbnail = true;
    EXPECT_TRUE(pageShows(*t.view, "Set Up Screenshots"));
    t.view->page()->findChild<QPushButton*>("setUpScreenshots")->click();
    // The click sends a command and changes no setting itself, so the test writes the settings in
    // the next step.
    EXPECT_EQ(t.f.commandNames(), QStringList({"setUpScreenshots"}));
    // What the shell does with the command.
    t.f.prefs.set(pref::screenshotImportEnabled, true);
    t.f.prefs.set(pref::trashScreenshotsAfterImport, true);
    EXPECT_TRUE(pageShows(*t.view, "Set Up Screenshots")) << "the thumbnail is still on";
    // The last of three conditions. With both preferences on and the thumbnail off, the page swaps
    // the button for its confirmation without being reopened.
    t.f.model().status().setScreenshotThumbnailOn(false);
    EXPECT_TRUE(pageShows(*t.view, "Screenshots are set up"));
    EXPECT_FALSE(pageShows(*t.view, "Set Up Screenshots"));
}

TEST(OnboardingViewTest, TheSilentScreenshotSwitchWritesItsSetting) {
    TourView t(4);
    auto* silent = t.view->page()->findChild<QCheckBox*>("silentScreenshots");
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->isChecked());
    // The click is enough: the preference is written at once, with no separate step to save it.
    silent->click();
    EXPECT_TRUE(t.f.prefs.get(pref::silentScreenshots));
}

TEST(OnboardingViewTest, WithoutAServiceTheFirstPageOffersNoVideo) {
    // This fixture is given no service address, and without one the button is not created at all,
    // so the lookup finds nothing.
    TourView t(0);
    EXPECT_FALSE(t.view->page()->findChild<QPushButton*>("watchVideo"));
    EXPECT_EQ(pageTitle(*t.view), onboardingPageText(0).title);
}

TEST(OnboardingViewTest, TheVideoOpensFromTheFirstPageAndReturnsToIt) {
    PaletteFixture f;
    f.show();
    offerVideo(f.model().onboarding());
    // The whole palette is needed here because the video replaces the tour as its surface.
    PaletteView palette(f.model(), f.viewServices());
    palette.show();
    f.model().showOnboarding();
    auto* tour = qobject_cast<OnboardingView*>(palette.surfaceWidget());
    ASSERT_TRUE(tour);
    tour->page()->findChild<QPushButton*>("watchVideo")->click();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::video);
    EXPECT_TRUE(f.press("escape"));
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::onboarding);
    EXPECT_EQ(f.model().onboarding().step(), 0);
    // The surface is fetched again and not compared with the earlier pointer, as the tour's widget
    // may have been replaced while the video was open.
    EXPECT_TRUE(qobject_cast<OnboardingView*>(palette.surfaceWidget()));
}

TEST(OnboardingViewTest, KeyCapsWidenForLongerNames) {
    KeyCap single("V");
    EXPECT_EQ(single.sizeHint(), QSize(40, 40));
    KeyCap wide("3pm EST");
    EXPECT_GT(wide.sizeHint().width(), 40);
    // A short name gets a square of 40; a longer one is as wide as its text in the cap's font plus
    // the padding on both sides.
    EXPECT_EQ(
        wide.sizeHint().width(),
        QFontMetrics(Theme::font(18, QFont::Medium)).horizontalAdvance("3pm EST") + 2 * KeyCap::widePadding);
}

TEST(OnboardingViewTest, EveryControlHasAName) {
    for (int step = 0; step <= OnboardingTour::lastStep; ++step) {
        SCOPED_TRACE(step);
        // The permission page is opened without the grant and the others with it, so the names are
        // checked on that page in its unfinished state.
        TourView t(step, step != 1);
        for (const QAbstractButton* button : t.view->findChildren<QAbstractButton*>())
            EXPECT_FALSE(button->text().isEmpty() && button->accessibleName().isEmpty());
    }
}

}  // namespace
}  // namespace stashwell
