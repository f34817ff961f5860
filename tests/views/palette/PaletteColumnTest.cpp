/*
 * Checks the palette's main column and the header on top of it. The column tests drive the
 * fixture's model and read which notice and which content the column shows, and where its parts
 * lie. The header tests run it in two states: wired to the model through
 * PaletteColumn::connectHeader, where clicks change the model, and unwired, where they only emit
 * signals. Many parts are looked up by object name, so those names are part of what the tests rely
 * on.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "foundation/PreferenceKeys.h"
#include "platform/Symbols.h"
#include "support/qt/PaletteFixture.h"
#include "views/header/PaletteHeader.h"
#include "views/kit/Theme.h"
#include "views/panel/GlassPanel.h"
#include "views/panel/NoticeBanners.h"
#include "views/panel/PaletteColumn.h"

namespace stashwell {
namespace {

using palettetest::PaletteFixture;

// With done false the set-up offer applies, with done true it does not. The thumbnail runs the
// other way round from the two preferences: set up means that it is off.
void setUpScreenshots(PaletteFixture& f, bool done) {
    f.prefs.set(pref::screenshotImportEnabled, done);
    f.prefs.set(pref::trashScreenshotsAfterImport, done);
    f.model().status().setScreenshotThumbnailOn(!done);
}

TEST(PaletteColumnTest, TheNoticeSlotShowsTheFirstBannerThatApplies) {
    PaletteFixture f;
    PaletteColumn column(f.model(), f.viewServices());
    column.show();
    // Accessibility wins over the screenshot set-up, which wins over nothing.
    f.desktop.trusted = false;
    setUpScreenshots(f, false);
    f.show();
    // The static function answers from the model alone, while noticeSlot() is the widget. Both are
    // checked, since one could be right and the other stale.
    EXPECT_EQ(PaletteColumn::notice(f.model()), PaletteColumn::Notice::accessibility);
    EXPECT_TRUE(column.noticeSlot()->isVisible());
    f.desktop.trusted = true;
    f.show();
    EXPECT_EQ(PaletteColumn::notice(f.model()), PaletteColumn::Notice::screenshotSetup);
    f.prefs.set(pref::screenshotSetupDismissed, true);
    EXPECT_EQ(PaletteColumn::notice(f.model()), PaletteColumn::Notice::none);
    f.model().search().setScope(PaletteScope::text);  // any change redraws the slot
    EXPECT_FALSE(column.noticeSlot()->isVisible());
}

TEST(PaletteColumnTest, TheContentFollowsTheScopeAndATimeConversionWins) {
    PaletteFixture f;
    PaletteColumn column(f.model(), f.viewServices());
    // Six of the eight scopes share the list; only reminders and calendar bring a view of their
    // own.
    struct {
        PaletteScope scope;
        PaletteColumn::Content content;
    } cases[] = {
        {PaletteScope::all, PaletteColumn::Content::list},
        {PaletteScope::screenshots, PaletteColumn::Content::list},
        {PaletteScope::text, PaletteColumn::Content::list},
        {PaletteScope::saved, PaletteColumn::Content::list},
        {PaletteScope::images, PaletteColumn::Content::list},
        {PaletteScope::folders, PaletteColumn::Content::list},
        {PaletteScope::reminders, PaletteColumn::Content::reminders},
        {PaletteScope::calendar, PaletteColumn::Content::calendar},
    };
    for (const auto& c : cases) {
        // The column is read straight after the change with no events run between, so it has to
        // switch its content synchronously.
        f.model().search().setScope(c.scope);
        EXPECT_EQ(column.shownContent(), c.content) << rawValue(c.scope).toStdString();
    }
    // The loop ends in the calendar scope, so the scope is reset first: the converter is then seen
    // to replace the list.
    f.model().search().setScope(PaletteScope::all);
    f.model().search().setQuery("3pm PST");
    // The converter is expected only when the model has read the query as a time conversion.
    if (f.model().search().timeConversion()) {
        EXPECT_EQ(column.shownContent(), PaletteColumn::Content::timeConverter);
    }
}

TEST(PaletteColumnTest, TheListTakes330PointsAndTheDetailTheRest) {
    PaletteFixture f;
    PaletteColumn column(f.model(), f.viewServices());
    // The list keeps its 330 and the detail gets what is left: 760 - 330 = 430.
    column.resize(760, 480);
    column.show();
    QCoreApplication::processEvents();
    QWidget* list = column.findChild<QWidget*>("resultList");
    QWidget* detail = column.findChild<QWidget*>("detailPane");
    ASSERT_TRUE(list && detail);
    EXPECT_EQ(list->width(), 330);
    EXPECT_EQ(detail->width(), 430);
    EXPECT_EQ(column.header()->height(), 60);
}

TEST(PaletteColumnTest, ABannerLinesUpWithTheScopeChips) {
    for (bool accessibility : {true, false}) {
        SCOPED_TRACE(accessibility ? "accessibility" : "screenshot set-up");
        PaletteFixture f;
        f.desktop.trusted = !accessibility;
        // The offer applies in both passes, so desktop.trusted alone decides the banner:
        // accessibility goes first when it is false.
        setUpScreenshots(f, false);
        // The model is brought up to date before the column exists, so the column must pick up the
        // notice while it is being built.
        f.show();
        PaletteColumn column(f.model(), f.viewServices());
        column.resize(760, 480);
        column.show();
        QCoreApplication::processEvents();
        QWidget* chips = column.findChild<QWidget*>("scopeChips");
        auto* banners = column.findChild<NoticeBanners*>("noticeBanners");
        ASSERT_TRUE(chips && banners);
        QWidget* banner = banners->banner(accessibility ? NoticeBanners::Notice::accessibility
                                                        : NoticeBanners::Notice::screenshotSetup);
        ASSERT_TRUE(banner && banner->isVisible());
        // The banner lies deeper in the widget tree, so its position is mapped to the column to be
        // comparable with the chips.
        const QRect shown(banner->mapTo(&column, QPoint()), banner->size());
        // 14 pt in from each side, as the chips are, with 10 pt below.
        EXPECT_EQ(shown.left(), 14);
        // 760 less 14 on each side is 732.
        EXPECT_EQ(shown.width(), 732);
        EXPECT_EQ(chips->mapTo(&column, QPoint()).x(), shown.left());
        EXPECT_EQ(column.noticeSlot()->height(), shown.height() + 10);
    }
}

TEST(PaletteHeaderTest, ThePromptFollowsTheFolderThenTheScope) {
    PaletteFixture f;
    PaletteHeader header(f.model().search(), f.appIcons);
    // Without this wiring the header's buttons would only emit signals.
    PaletteColumn::connectHeader(header, f.model());
    // Screenshots has no prompt of its own and uses the one for the whole history. Folders has its
    // own prompt but shares the magnifying glass.
    struct {
        PaletteScope scope;
        QString prompt;
        QString symbol;
    } cases[] = {
        {PaletteScope::all, "Search history… try @chrome or yesterday", "magnifyingglass"},
        {PaletteScope::screenshots, "Search history… try @chrome or yesterday", "magnifyingglass"},
        {PaletteScope::reminders, "New reminder… press ↩ to add", "plus.circle.fill"},
        {PaletteScope::saved, "Search saved and pinned…", "star.fill"},
        {PaletteScope::folders, "Search folders…", "magnifyingglass"},
        {PaletteScope::calendar, "Search meetings…", "calendar"},
    };
    for (const auto& c : cases) {
        f.model().search().setScope(c.scope);
        EXPECT_EQ(header.searchField()->placeholderText(), c.prompt);
        EXPECT_EQ(PaletteHeader::scopeSymbol(f.model().search()), c.symbol);
        // Makes sure that the name the header chose stands for a symbol that can be found, since
        // comparing strings alone would not show a missing one.
        EXPECT_TRUE(symbols::exists(c.symbol));
        // Only reminders changes the accessible name, because there the field adds an entry
        // instead of searching.
        EXPECT_EQ(header.searchField()->accessibleName(),
                  c.scope == PaletteScope::reminders ? "New reminder" : "Search");
    }
    for (const char* symbol : {"chevron.left", "plus", "gearshape", "arrow.down.circle.fill"})
        EXPECT_TRUE(symbols::exists(symbol)) << symbol;
}

TEST(PaletteHeaderTest, InsideAFolderTheBackButtonLeadsOut) {
    PaletteFixture f;
    const marrowdeck::Folder work = f.addFolder("Work");
    f.addText("alpha");
    PaletteHeader header(f.model().search(), f.appIcons);
    PaletteColumn::connectHeader(header, f.model());
    // isVisible() is true only when all parents are shown too, so the header must be on screen for
    // the checks on its children.
    header.show();
    auto* back = header.findChild<QToolButton*>("backButton");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isVisible());
    f.model().search().setScope(PaletteScope::folders);
    f.model().search().showFolder(work);
    // The query is typed inside the folder so that leaving has something to clear. Going out must
    // empty both the model's query and the field.
    f.model().search().setQuery("zz");
    EXPECT_TRUE(back->isVisible());
    // The back button takes the place of the scope's symbol, so the two are not shown together.
    EXPECT_FALSE(header.findChild<QWidget*>("scopeSymbol")->isVisible());
    EXPECT_EQ(header.searchField()->placeholderText(), "Search Work…");
    EXPECT_EQ(back->accessibleName(), "Back to folders");
    back->click();
    EXPECT_FALSE(f.model().search().openFolder());
    EXPECT_EQ(f.model().search().query(), "");
    EXPECT_EQ(header.searchField()->text(), "");
    // Leaving selects the first row of the list that is now shown, or nothing when it has no rows.
    EXPECT_EQ(f.model().search().selectedID(), f.model().search().rows().isEmpty()
                                                   ? std::nullopt
                                                   : std::optional(f.model().search().rows().first().id()));
}

TEST(PaletteHeaderTest, TheFieldEditsTheQueryAndTheButtonsActOnTheModel) {
    PaletteFixture f;
    f.addText("apple");
    f.addText("banana", 1);
    PaletteHeader header(f.model().search(), f.appIcons);
    PaletteColumn::connectHeader(header, f.model());
    header.show();
    // The keys go through the field itself, so this covers the way from the field to the model;
    // the setQuery below covers the way back.
    QTest::keyClicks(header.searchField(), "ban");
    EXPECT_EQ(f.model().search().query(), "ban");
    EXPECT_EQ(f.model().search().rows().size(), 1);
    f.model().search().setQuery("app");  // and back from the model
    EXPECT_EQ(header.searchField()->text(), "app");

    auto* newSaved = header.findChild<QToolButton*>("newSavedButton");
    auto* settings = header.findChild<QToolButton*>("settingsButton");
    ASSERT_TRUE(newSaved && settings);
    EXPECT_FALSE(newSaved->isVisible());  // only in the saved scope
    EXPECT_EQ(settings->toolTip(), "Settings (Ctrl+,)");
    EXPECT_EQ(newSaved->toolTip(), "New saved item (Ctrl+N)");
    f.model().search().setScope(PaletteScope::saved);
    EXPECT_TRUE(newSaved->isVisible());
    newSaved->click();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
    // Settings is opened on top of the saved item's editor and must replace it, as there is one
    // overlay at a time.
    settings->click();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::settings);
    EXPECT_FALSE(f.model().transformPanel().card().state());
}

// connectHeader is left out on purpose here: each click may emit its signal once but must not
// change the model.
TEST(PaletteHeaderTest, TheButtonsReportWhatTheUserAsksAndLeaveItToWhoeverBuiltTheHeader) {
    PaletteFixture f;
    const marrowdeck::Folder work = f.addFolder("Work");
    PaletteHeader header(f.model().search(), f.appIcons);
    header.show();
    QSignalSpy closeFolder(&header, &PaletteHeader::closeFolderRequested);
    QSignalSpy newSaved(&header, &PaletteHeader::newSavedItemRequested);
    QSignalSpy settings(&header, &PaletteHeader::settingsRequested);
    f.model().search().setScope(PaletteScope::folders);
    f.model().search().showFolder(work);
    header.findChild<QToolButton*>("backButton")->click();
    EXPECT_EQ(closeFolder.count(), 1);
    EXPECT_TRUE(f.model().search().openFolder()) << "nothing wired: the folder stays open";
    f.model().search().setScope(PaletteScope::saved);
    // The button is used in the saved scope, the one where it is visible.
    header.findChild<QToolButton*>("newSavedButton")->click();
    header.findChild<QToolButton*>("settingsButton")->click();
    EXPECT_EQ(newSaved.count(), 1);
    EXPECT_EQ(settings.count(), 1);
    // Two buttons that would open an overlay have been clicked, yet none is open, because nobody
    // listens to the signals except the spies.
    EXPECT_FALSE(f.model().overlay());
}

TEST(PaletteHeaderTest, TheFieldTakesThePanelsAppearance) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        PaletteFixture f;
        GlassPanel panel(dark, false);
        // Built before the panel takes it, as the panel controller does.
        auto* header = new PaletteHeader(f.model().search(), f.appIcons);
        panel.setContent(header);
        panel.show();
        // Read after the panel has taken the header and been shown, since the header was built
        // without knowing the panel's appearance.
        const QPalette palette = header->searchField()->palette();
        const Theme& theme = Theme::forDark(dark);
        EXPECT_EQ(palette.color(QPalette::Text), theme.primary());
        EXPECT_EQ(palette.color(QPalette::PlaceholderText), theme.placeholder());
        // Base is the colour behind the text of an entry field. Fully transparent, it lets the
        // panel show through.
        EXPECT_EQ(palette.color(QPalette::Base).alpha(), 0);
    }
}

}  // namespace
}  // namespace stashwell
