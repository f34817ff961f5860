/*
 * Checks the slot above the palette's list that shows at most one notice: accessibility first,
 * then the screenshot set-up. The fixture wires a NoticeBanners to the model as the column does,
 * and the tests change preferences or status and compare two answers: the notice the slot reports
 * and the banner widget that is really unhidden. Clicks are checked through the recorded commands
 * and the stored preference. The last test looks at the screenshot banner alone.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/panel/AccessibilityBanner.h"
#include "views/panel/NoticeBanners.h"
#include "views/panel/PaletteColumn.h"
#include "views/panel/ScreenshotSetupBanner.h"

namespace palettetest {
namespace {

using Notice = NoticeBanners::Notice;

// Matches the exact text and returns null when there is no such button, which one test uses to
// show that a button is absent.
QPushButton* button(QWidget& parent, const QString& text) {
    for (QPushButton* candidate : parent.findChildren<QPushButton*>())
        if (candidate->text() == text) return candidate;
    return nullptr;
}

// findChildren also returns hidden labels, so this lists what a banner holds and not only what is
// on screen.
QStringList texts(QWidget& parent) {
    QStringList result;
    for (QLabel* label : parent.findChildren<QLabel*>())
        if (!label->text().isEmpty()) result.append(label->text());
    return result;
}

// Screenshots fully set up: the set-up offer does not apply.
void setUpScreenshots(PaletteFixture& f) {
    f.prefs.set(pref::screenshotImportEnabled, true);
    f.prefs.set(pref::trashScreenshotsAfterImport, true);
    f.model().status().setScreenshotThumbnailOn(false);
}

// The slot takes references into the fixture's model and preferences, so f must be declared before
// it: members are built in order and destroyed in reverse.
struct NoticeBannersTest : ::testing::Test {
    NoticeBannersTest() {
        PaletteColumn::connectBanners(slot, f.model());
        // With a fade, a dismissed banner stays unhidden until the fade ends, and visible() would
        // still report it right after the change.
        slot.setFadeMilliseconds(0);
        slot.resize(760, 60);
        slot.show();
    }
    // Looks at the widgets themselves, independently of slot.shown(). The last unhidden banner
    // wins, so a set-up banner left showing beside the accessibility one makes the comparison
    // fail. A notice may have no widget, hence the null check.
    Notice visible() const {
        Notice shown = Notice::none;
        for (const Notice notice : {Notice::accessibility, Notice::screenshotSetup, Notice::recap})
            if (QWidget* banner = slot.banner(notice); banner && !banner->isHidden()) shown = notice;
        return shown;
    }

    PaletteFixture f;
    NoticeBanners slot{f.model().status(), f.model().recapState(), f.prefs};
};

TEST_F(NoticeBannersTest, ShowsTheFirstNoticeThatApplies) {
    // Dismissing concerns only the set-up offer: in the second row it is dismissed and
    // accessibility still shows. The last two rows give the two ways for the offer to go away,
    // dismissed or already set up.
    struct {
        bool trusted;
        bool screenshotsSetUp;
        bool dismissed;
        Notice notice;
    } cases[] = {
        {false, false, false, Notice::accessibility},
        {false, true, true, Notice::accessibility},
        {true, false, false, Notice::screenshotSetup},
        {true, false, true, Notice::none},
        {true, true, false, Notice::none},
    };
    for (const auto& c : cases) {
        f.prefs.set(pref::screenshotSetupDismissed, c.dismissed);
        if (c.screenshotsSetUp) {
            setUpScreenshots(f);
        } else {
            // All rows share one fixture, so this undoes the previous row. Switching the import
            // off is enough to bring the offer back: in the third row the trash preference is
            // still on from the second.
            f.prefs.set(pref::screenshotImportEnabled, false);
        }
        f.desktop.trusted = c.trusted;
        f.show();
        // Set once more after show(), so that the row's value is the one in force when the slot is
        // read.
        if (c.screenshotsSetUp) f.model().status().setScreenshotThumbnailOn(false);
        EXPECT_EQ(slot.shown(), c.notice) << c.trusted << c.screenshotsSetUp << c.dismissed;
        EXPECT_EQ(visible(), c.notice);
        EXPECT_EQ(slot.sizeHint().height() == 0, c.notice == Notice::none) << "an empty slot takes no space";
    }
}

TEST_F(NoticeBannersTest, TheScreenshotOfferTakesOverOnceAccessibilityIsGranted) {
    f.desktop.trusted = false;
    f.show();
    EXPECT_EQ(visible(), Notice::accessibility);
    f.desktop.trusted = true;
    f.show();
    EXPECT_EQ(visible(), Notice::screenshotSetup);
}

// Nothing is allowed per application here: the banner says what the display
// lacks, and its button asks the shell to show how.
TEST_F(NoticeBannersTest, ThePastingBannerSaysWhatIsMissing) {
    f.desktop.trusted = false;
    f.show();
    QWidget& banner = *slot.banner(Notice::accessibility);
    EXPECT_TRUE(
        texts(banner).contains("This display doesn't offer XTEST and XInput 2.1, so Stashwell can't paste "
                               "for you or open with double-tap Ctrl or Ctrl+V."))
        << texts(banner).join(" | ").toStdString();
    for (const QString& text : texts(banner)) EXPECT_FALSE(text.contains("Allow")) << text.toStdString();
    EXPECT_FALSE(button(banner, "Allow Pasting"));
    QPushButton* how = button(banner, "Show How");
    ASSERT_TRUE(how);
    QTest::mouseClick(how, Qt::LeftButton);
    EXPECT_EQ(f.commandNames(), QStringList{"requestAccessibility"});
}

TEST_F(NoticeBannersTest, SetUpSendsTheCommandAndLeavesTheBannerToTheModel) {
    f.show();
    QWidget& banner = *slot.banner(Notice::screenshotSetup);
    EXPECT_TRUE(texts(banner).contains("Make screenshots instant"));
    QTest::mouseClick(button(banner, "Set Up"), Qt::LeftButton);
    EXPECT_EQ(f.commandNames(), QStringList{"setUpScreenshots"});
    EXPECT_EQ(visible(), Notice::screenshotSetup) << "the click alone hides nothing";
    // The slot follows preferences and status by itself: no further show() is needed before the
    // banner goes.
    setUpScreenshots(f);
    EXPECT_EQ(visible(), Notice::none);
}

TEST_F(NoticeBannersTest, NotNowHidesTheOfferForGood) {
    f.show();
    QWidget& banner = *slot.banner(Notice::screenshotSetup);
    QPushButton* notNow = button(banner, "Not Now");
    ASSERT_NE(notNow, nullptr);
    EXPECT_EQ(notNow->toolTip(), "Hide this. You can set it up later in Settings → Screenshots.");
    QTest::mouseClick(notNow, Qt::LeftButton);
    EXPECT_TRUE(f.prefs.get(pref::screenshotSetupDismissed));
    // Reads the backing store by its raw key, past the preference object, to prove that the choice
    // was written without delay.
    EXPECT_EQ(f.defaults.value("screenshotSetupDismissed").toBool(), true) << "stored at once";
    EXPECT_EQ(visible(), Notice::none);
    // Closing and reopening the palette must not bring the offer back.
    f.model().setPresented(false);
    f.show();
    EXPECT_EQ(visible(), Notice::none);
}

TEST_F(NoticeBannersTest, TheOfferFadesOutWhileTheSlotAlreadyShowsTheNextState) {
    // A second slot is needed because the fixture's own has its fade set to zero.
    NoticeBanners fading(f.model().status(), f.model().recapState(), f.prefs);
    f.show();
    QWidget& banner = *fading.banner(Notice::screenshotSetup);
    EXPECT_FALSE(banner.isHidden());
    f.prefs.set(pref::screenshotSetupDismissed, true);
    // The reported notice changes at once while the widget is still on its way out, so the two
    // must not be taken for the same state.
    EXPECT_EQ(fading.shown(), Notice::none);
    EXPECT_FALSE(banner.isHidden()) << "still fading";
    EXPECT_NE(banner.graphicsEffect(), nullptr);
}

TEST_F(NoticeBannersTest, TheRecapSlotStaysHiddenWhileTheRecapDoesNotApply) {
    auto* recap = new QLabel("recap");
    slot.setRecapBanner(recap);
    setUpScreenshots(f);
    f.show();
    f.model().status().setScreenshotThumbnailOn(false);
    ASSERT_FALSE(f.model().recapState().bannerVisible());
    EXPECT_TRUE(recap->isHidden());
    // The choice can also be made from the model's state alone, without a slot.
    EXPECT_EQ(NoticeBanners::noticeFor(f.model().status(), f.model().recapState()), Notice::none);
}

TEST(NoticeBannerTextTest, TheScreenshotLineStaysOnOneLine) {
    PaletteFixture f;
    ScreenshotSetupBanner banner(f.prefs);
    // The width is too small for the whole sentence, so the label has to shorten it with an
    // ellipsis (U+2026) instead of wrapping.
    banner.resize(420, banner.sizeHint().height());
    banner.show();
    // The label is found by its accessible name, which keeps the full sentence when the visible
    // text is cut.
    QLabel* line = nullptr;
    for (QLabel* label : banner.findChildren<QLabel*>())
        if (label->accessibleName() == ScreenshotSetupBanner::line()) line = label;
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->wordWrap());
    EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
}

}  // namespace
}  // namespace palettetest
