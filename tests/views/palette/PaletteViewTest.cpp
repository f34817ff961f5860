/*
 * Checks how the palette's view follows its model: which surface, card or update cover it shows,
 * where a card sits, what a click does and where the keyboard focus goes. A test typically builds
 * a fixture, hands its model and services to a view, changes the model and reads the result back
 * from the view. The fixture is declared before the view, so the model outlives the widgets that
 * refer to it. Two tests use the card backdrop without a view, and the two update tests put their
 * own gate in both the model and the services. Geometry is read only after layout has had time to
 * settle.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "foundation/PreferenceKeys.h"
#include "support/qt/PaletteFixture.h"
#include "views/cards/CardBackdrop.h"
#include "views/header/PaletteHeader.h"
#include "views/kit/FadeTransition.h"
#include "views/kit/Theme.h"
#include "views/onboarding/VideoScreen.h"
#include "views/palette/WidgetPixels.h"
#include "views/panel/GlassPanel.h"
#include "views/panel/PaletteColumn.h"
#include "views/panel/PaletteView.h"
#include "views/panel/UpdateRequiredView.h"

namespace stashwell {
namespace {

using palettetest::PaletteFixture;

// Updates whose gate the test moves, telling the views like the real ones.
struct ObservedUpdates final : PaletteUpdates {
    bool isBlocked() const override { return blocked; }
    void checkForUpdates() override { ++checks; }
    QString message() const override { return text; }
    void observe(QObject* context, std::function<void()> changed) override {
        // The context is kept as a QPointer, which turns null when the view it names is destroyed,
        // so a callback is never run for a dead view. Entries stay in the list for the life of the
        // gate.
        observers.emplace_back(context, std::move(changed));
    }
    void openDownloadPage() override { ++pageOpenings; }
    // Both values are stored before anyone is told, so a callback that asks isBlocked() or
    // message() gets the new state. Callbacks run inside this call, which is why the tests can
    // check the cover on the next line.
    void set(bool isBlocked, const QString& message) {
        blocked = isBlocked;
        text = message;
        // A callback must not call observe(): growing the vector here would invalidate the loop.
        for (auto& [context, changed] : observers)
            if (context) changed();
    }

    bool blocked = false;
    QString text;
    int checks = 0;
    int pageOpenings = 0;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> observers;
};

void click(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }

// A change of size travels up one widget per pass of the event loop.
void settleLayout() {
    // Four passes let a change climb through up to four nested widgets. With fewer, a card's
    // geometry could be read before its content's new height has reached it.
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
}

// One view goes through all the rows in order, so each row also checks that what the row before it
// showed is gone. The last row repeats the first to prove that a card leaves nothing behind.
TEST(PaletteViewTest, TheOverlayChoosesTheSurfaceAndTheCard) {
    PaletteFixture f;
    PaletteView view(f.model(), f.viewServices());
    struct {
        std::optional<PaletteOverlay> overlay;
        PaletteView::Surface surface;
        bool card;
    } cases[] = {
        {std::nullopt, PaletteView::Surface::column, false},
        {PaletteOverlay::settings, PaletteView::Surface::settings, false},
        {PaletteOverlay::onboarding, PaletteView::Surface::onboarding, false},
        {PaletteOverlay::video, PaletteView::Surface::video, false},
        {PaletteOverlay::transform, PaletteView::Surface::transform, false},
        // Markup without a document shows the column, and no card.
        {PaletteOverlay::markup, PaletteView::Surface::column, false},
        {PaletteOverlay::actions, PaletteView::Surface::column, true},
        {PaletteOverlay::folderPicker, PaletteView::Surface::column, true},
        {PaletteOverlay::editSaved, PaletteView::Surface::column, true},
        {PaletteOverlay::preview, PaletteView::Surface::column, true},
        {PaletteOverlay::recap, PaletteView::Surface::column, true},
        {PaletteOverlay::itemRename(f.addText("a")), PaletteView::Surface::column, true},
        {std::nullopt, PaletteView::Surface::column, false},
    };
    // isVisible() is false for children of a window that is not shown, so the column checks below
    // need this first.
    view.show();
    for (const auto& c : cases) {
        // No events are processed between this call and the checks, so the view has to swap its
        // surface and card within the call itself.
        f.model().setOverlay(c.overlay);
        // Only labels a failure: -1 stands for no overlay.
        const int kind = c.overlay ? int(c.overlay->kind()) : -1;
        EXPECT_EQ(view.shownSurface(), c.surface) << kind;
        EXPECT_EQ(view.column()->isVisible(), c.surface == PaletteView::Surface::column) << kind;
        EXPECT_EQ(view.surfaceWidget() != nullptr, c.surface != PaletteView::Surface::column) << kind;
        if (view.surfaceWidget()) {
            EXPECT_EQ(view.surfaceWidget()->geometry(), QRect(0, 0, 760, 480)) << kind;
        }
        EXPECT_EQ(view.cardLayer() != nullptr, c.card) << kind;
    }
    f.model().setOverlay(PaletteOverlay::video);
    EXPECT_TRUE(qobject_cast<VideoScreen*>(view.surfaceWidget()));
}

TEST(PaletteViewTest, ClickingTheBackdropClosesTheCardAndDropsTheDraft) {
    PaletteFixture f;
    f.addText("one");
    f.addText("two", 1);
    // Both texts contain an "o", so the query and its rows are something a needless reload or
    // reset could disturb.
    f.model().search().setQuery("o");
    const QStringList rows = f.rowIDs();
    PaletteView view(f.model(), f.viewServices());
    view.show();
    f.model().savedItems().startNew();
    ASSERT_EQ(f.model().overlay(), PaletteOverlay::editSaved);
    ASSERT_TRUE(f.model().savedItems().card().draft());
    auto* backdrop = qobject_cast<CardBackdrop*>(view.cardLayer());
    ASSERT_TRUE(backdrop);
    // Read after the form has opened, so its opening is not counted. The later token + 1 then
    // allows exactly one focus request for the switch to the actions card and the closing click
    // together.
    const qint64 token = f.model().searchFocusToken();
    // The card's own area keeps it open; the dimmed part closes it.
    f.model().setOverlay(PaletteOverlay::actions);
    // Another overlay means another card layer, so the pointer taken for the form must not be used
    // from here on.
    backdrop = qobject_cast<CardBackdrop*>(view.cardLayer());
    ASSERT_TRUE(backdrop);
    // Lets the layout place the card before its geometry is read.
    QCoreApplication::processEvents();
    const QRect card = backdrop->card()->geometry();
    // 12 pt from the trailing edge and 44 pt above the bottom, clear of the
    // footer and the panel's rounded corner.
    EXPECT_EQ(card.bottomRight(), QPoint(760 - 12 - 1, 480 - 44 - 1));
    // QRect's right and bottom edges are inclusive, hence the extra 1 above: the corner is
    // expected at (747, 435).
    click(backdrop, card.center());
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::actions);
    click(backdrop, QPoint(20, 20));
    EXPECT_FALSE(f.model().overlay());
    EXPECT_FALSE(f.model().savedItems().card().draft());
    EXPECT_EQ(f.model().searchFocusToken(), token + 1);
    EXPECT_EQ(f.model().search().query(), "o");  // nothing reloaded or cleared
    EXPECT_EQ(f.rowIDs(), rows);
    // deleteLater() only takes effect when deferred deletes are delivered, and no event loop runs
    // here to do it. The view must still report no card once the old layer is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view.cardLayer());
}

// The expected places follow from centring in 760 by 480: a width of 340 leaves 420, so the left
// edge is at 210, and the preview's 700 by 420 leaves 30 on each side. A new fixture per case
// keeps drafts and overlays from leaking into the next one.
TEST(PaletteViewTest, EachCardSitsInItsPlaceAndAClickBesideItClosesIt) {
    struct Case {
        const char* name;
        std::function<void(PaletteFixture&)> open;
        QSize size;              // an empty height: as tall as the content
        QPoint topLeft;          // a y of -1: centred vertically
        bool castsItsOwnShadow;  // drawn by a widget that holds the card
    };
    const Case cases[] = {
        {"confirm",
         [](PaletteFixture& f) { f.model().historyEdits().confirmDeleteSelected(); },
         {340, 0},
         {210, -1},
         false},
        {"rename",
         [](PaletteFixture& f) {
             // Dereferences the selection, so a row must be selected: the loop adds a text and
             // shows the palette before it opens the card.
             f.model().historyEdits().beginRenameItem(*f.model().search().selectedItem());
         },
         {340, 0},
         {210, -1},
         false},
        {"save picker",
         [](PaletteFixture& f) { f.model().savePicker().openForSelection(); },
         {360, 0},
         {200, -1},
         false},
        {"saved-item form",
         [](PaletteFixture& f) { f.model().savedItems().startNew(); },
         {400, 0},
         {180, -1},
         true},
        {"large preview",
         [](PaletteFixture& f) { f.model().setOverlay(PaletteOverlay::preview); },
         {700, 420},
         {30, 30},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaletteFixture f;
        f.addText("one");
        f.show();
        PaletteView view(f.model(), f.viewServices());
        // A card still fading in would be partly transparent, and the shadow's pixels below would
        // depend on timing.
        view.setCardFadeMilliseconds(0);
        view.show();
        c.open(f);
        ASSERT_TRUE(f.model().overlay());
        auto* backdrop = qobject_cast<CardBackdrop*>(view.cardLayer());
        ASSERT_TRUE(backdrop);
        settleLayout();
        const QRect card = backdrop->card()->geometry();
        EXPECT_EQ(card.width(), c.size.width());
        if (c.size.height() > 0) {
            EXPECT_EQ(card.height(), c.size.height());
        }
        // Where the table gives no height, this is what shows that the content was laid out at
        // all.
        EXPECT_GT(card.height(), 60);
        EXPECT_EQ(card.left(), c.topLeft.x());
        if (c.topLeft.y() >= 0) {
            EXPECT_EQ(card.top(), c.topLeft.y());
        } else {
            // The middle of 480 is 240. One pixel of slack covers the rounding of odd heights and
            // of QRect's integer centre.
            EXPECT_NEAR(card.center().y(), 240, 1);
        }
        if (c.castsItsOwnShadow) {
            // Just below the card its shadow darkens the dimmed column (not
            // cut at the card's edge); further down it has faded out.
            const QImage image = view.grab().toImage();
            const QPoint below(card.center().x(), card.bottom() + 8);
            // Kept inside the view, whose last row is 479. The preview ends at row 449, so its two
            // samples are at 457 and 479.
            const QPoint beyond(card.center().x(), std::min(card.bottom() + 30, 479));
            // Lightness runs from 0 to 255. If the far point measures 200, the near one must be
            // 191 or less, so a trace of shadow is not enough.
            EXPECT_LT(image.pixelColor(below).lightness(), image.pixelColor(beyond).lightness() - 8);
        }
        // The card's own area keeps it open, the dimmed part beside it closes it.
        click(backdrop, card.center());
        // Near the corner, where a hit area smaller than the card would already count as outside.
        click(backdrop, QPoint(card.left() + 4, card.top() + 4));
        EXPECT_TRUE(f.model().overlay());
        // Only six pixels out, x = 174 for the form that starts at 180. This is where the shadow
        // falls, and the shadow must not count as part of the card.
        click(backdrop, QPoint(card.left() - 6, card.center().y()));
        EXPECT_FALSE(f.model().overlay());
        EXPECT_FALSE(f.model().savedItems().card().draft());
    }
}

TEST(PaletteViewTest, ACardThatGrowsStaysInItsPlace) {
    PaletteFixture f;
    PaletteView view(f.model(), f.viewServices());
    view.setCardFadeMilliseconds(0);
    view.show();
    f.model().savedItems().startNew(marrowdeck::SavedKind::link);
    auto* backdrop = qobject_cast<CardBackdrop*>(view.cardLayer());
    ASSERT_TRUE(backdrop);
    settleLayout();
    // Copied before the change, because the same backdrop is measured again afterwards: the card
    // has to grow in place rather than be opened anew.
    const QRect link = backdrop->card()->geometry();
    // A credential has two fields and a note where a link has one field.
    std::optional<SavedDraft> draft = f.model().savedItems().card().draft();
    draft->kind = marrowdeck::SavedKind::credential;
    // The draft above is a copy, so the form learns of the new kind only when it is set back.
    f.model().savedItems().card().setDraft(draft);
    settleLayout();
    const QRect credential = backdrop->card()->geometry();
    EXPECT_GT(credential.height(), link.height());
    EXPECT_EQ(credential.width(), 400);
    // Growing from a fixed top edge would move the centre down, so the card has to be centred
    // again.
    EXPECT_NEAR(credential.center().y(), 240, 1);
}

TEST(PaletteViewTest, OnScreenACardFadesInAndTheLeavingOneLetsClicksThrough) {
    PaletteFixture f;
    f.addText("one");
    PaletteView view(f.model(), f.viewServices());
    view.show();
    f.model().actionsCard().open();
    QWidget* entering = view.cardLayer();
    ASSERT_TRUE(entering);
    EXPECT_TRUE(isFading(*entering));
    // Read straight after opening, with no events in between, so the fade must already have
    // started below full opacity.
    EXPECT_LT(fadeState(*entering).opacity, 1.0);

    f.model().setOverlay(std::nullopt);
    EXPECT_FALSE(view.cardLayer());
    // The view has let go of the layer by now, but the widget lives on until its fade ends, so the
    // earlier pointer can still be used.
    ASSERT_TRUE(isFading(*entering)) << "the leaving card fades out";
    EXPECT_TRUE(entering->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Without a fade the card is in place at once.
    view.setCardFadeMilliseconds(0);
    f.model().actionsCard().open();
    ASSERT_TRUE(view.cardLayer());
    EXPECT_FALSE(isFading(*view.cardLayer()));
}

TEST(PaletteViewTest, ACardIsBuiltInThePanelsAppearance) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        PaletteFixture f;
        GlassPanel panel(dark, false);
        panel.setContent(new PaletteView(f.model(), f.viewServices(), &panel));
        panel.show();
        // The form is built only now, after the panel has its appearance and is on screen. A card
        // made this late must still pick up the panel's colours and not the application's default
        // ones.
        f.model().savedItems().startNew();
        QLabel* caption = nullptr;
        for (QLabel* label : panel.findChildren<QLabel*>())
            if (label->text() == "Label (optional)") caption = label;
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), Theme::forDark(dark).secondary());
    }
}

// Built alone, the backdrop asks to dismiss its card on a click beside it.
TEST(PaletteViewTest, TheBackdropAsksToDismissOnlyForAClickBesideTheCard) {
    auto* card = new QLabel("A card");
    card->setFixedSize(200, 100);
    CardBackdrop backdrop(card);
    backdrop.resize(760, 480);
    backdrop.show();
    QSignalSpy dismissed(&backdrop, &CardBackdrop::dismissed);
    // The card's geometry is used as a position in the backdrop.
    click(&backdrop, card->geometry().center());
    EXPECT_EQ(dismissed.count(), 0);
    click(&backdrop, QPoint(20, 20));
    // A mouse click is a press and a release, so a signal sent for both would count 2 here.
    EXPECT_EQ(dismissed.count(), 1);
}

TEST(PaletteViewTest, TheBackdropIsDarkerInTheDarkAppearance) {
    EXPECT_DOUBLE_EQ(CardBackdrop::dimming(true), 0.22);
    EXPECT_DOUBLE_EQ(CardBackdrop::dimming(false), 0.06);
}

TEST(PaletteViewTest, TheSearchFieldTakesTheFocusWhenShownAndWhenAsked) {
    PaletteFixture f;
    QWidget window;
    window.resize(760, 480);
    auto* view = new PaletteView(f.model(), f.viewServices(), &window);
    QLineEdit* field = view->column()->header()->searchField();
    // Gives the focus somewhere else to go, so that its return to the search field can be seen.
    auto* other = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    // Qt reports focus only in the active window, so without this wait hasFocus() could be false
    // for reasons that have nothing to do with the palette.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(field->hasFocus());
    other->setFocus();
    // Without this check the last one would also pass if the focus had never left the field.
    EXPECT_FALSE(field->hasFocus());
    f.model().bumpSearchFocus();
    EXPECT_TRUE(field->hasFocus());
}

TEST(PaletteViewTest, TheUpdateScreenCoversEverythingWhileTheGateBlocks) {
    PaletteFixture f;
    f.model().setUpdates(nullptr);
    PaletteViewServices services = f.viewServices();
    {
        services.updates = nullptr;
        PaletteView view(f.model(), services);  // no updates: no cover at all
        EXPECT_FALSE(view.updateCover());
    }
    ObservedUpdates updates;
    f.model().setUpdates(&updates);
    services.updates = &updates;
    PaletteView view(f.model(), services);
    view.show();
    ASSERT_TRUE(view.updateCover());
    // With a gate present the cover exists from the start but stays hidden until the gate blocks.
    EXPECT_FALSE(view.updateCover()->isVisible());
    // The tags are there to check that message() hands the text back unchanged.
    updates.set(true, "Version 3 is required. <b>Update</b> now.");
    EXPECT_TRUE(view.updateCover()->isVisible());
    EXPECT_EQ(view.updateCover()->message(), "Version 3 is required. <b>Update</b> now.");
    f.model().setOverlay(PaletteOverlay::settings);  // covers settings too
    EXPECT_TRUE(view.updateCover()->isVisible());
    // Later children are painted on top of earlier ones. The settings surface is created after the
    // cover, so the cover has to be raised above it again.
    EXPECT_GT(view.children().indexOf(view.updateCover()), view.children().indexOf(view.surfaceWidget()));
    auto* button = view.updateCover()->findChild<QPushButton*>("updateButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "Update Stashwell");
    EXPECT_TRUE(palettetest::nearColor(palettetest::buttonFill(*button), Theme::light().accent()))
        << "the filled prominent button";
    button->click();
    EXPECT_EQ(updates.pageOpenings, 1);
    // Blocked stays true and only the text differs, so the view must not skip a change just
    // because the gate's state is the same.
    updates.set(true, "A new message");  // replaced without a restart
    EXPECT_EQ(view.updateCover()->message(), "A new message");
    updates.set(false, "A new message");
    EXPECT_FALSE(view.updateCover()->isVisible());
    // Locals are destroyed in reverse order, so the gate goes before the fixture. Clearing it here
    // keeps the model from holding a pointer to a destroyed object.
    f.model().setUpdates(nullptr);
}

TEST(PaletteViewTest, TheUpdateSentenceShowsAllItsLines) {
    PaletteFixture f;
    ObservedUpdates updates;
    f.model().setUpdates(&updates);
    PaletteViewServices services = f.viewServices();
    services.updates = &updates;
    PaletteView view(f.model(), services);
    view.show();
    updates.set(true,
                "This version of Stashwell is out of date. Update to keep using it. Your history and "
                "saved items stay as they are, and so do your settings.");
    QCoreApplication::processEvents();
    auto* message = view.updateCover()->findChild<QLabel*>("updateMessage");
    ASSERT_TRUE(message);
    EXPECT_LE(message->width(), 440);
    // heightForWidth() is the height the wrapped text needs at its actual width; anything less
    // would cut off lines.
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
    // Makes sure the text really wraps, since a single line would pass the check above without
    // proving anything.
    EXPECT_GE(message->height(), 2 * message->fontMetrics().lineSpacing()) << "two lines at least";
    f.model().setUpdates(nullptr);
}

TEST(PaletteViewTest, VideoDoneReturnsToTheOnboardingOrClosesTheOverlay) {
    PaletteFixture f;
    PaletteView view(f.model(), f.viewServices());
    view.show();
    f.model().showVideo();
    auto* screen = qobject_cast<VideoScreen*>(view.surfaceWidget());
    ASSERT_TRUE(screen);
    // 720 by 405 is 16:9.
    EXPECT_EQ(screen->findChild<QWidget*>("onboardingVideo")->size(), QSize(720, 405));
    screen->doneButton()->click();
    EXPECT_FALSE(f.model().overlay());

    f.model().showOnboarding();
    f.model().showVideo();
    // Opening the video over the onboarding is what sets this. The first video was opened with no
    // overlay beneath it, so Done had nothing to return to.
    ASSERT_TRUE(f.model().onboarding().videoReturnsToTour());
    // The pointer from the first video is out of date, because closing the overlay took that
    // screen down.
    screen = qobject_cast<VideoScreen*>(view.surfaceWidget());
    ASSERT_TRUE(screen);
    screen->doneButton()->click();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::onboarding);
}

}  // namespace
}  // namespace stashwell
