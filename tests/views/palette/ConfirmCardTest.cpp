/*
 * Covers the confirmation card from its layout and colours to what an answer does. A bare
 * ConfirmCard only emits confirmed or cancelled; one built by PaletteCards::confirmCard is wired
 * to the model, where an answer closes the overlay, then runs the request, then hands back the
 * focus if no other overlay has opened. The keyboard takes a separate path through the model's key
 * handler with the same results. Focus is watched through searchFocusToken, a counter compared
 * before and after the answer.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/cards/ConfirmCard.h"
#include "views/kit/OverlayCard.h"
#include "views/kit/ReadableColor.h"
#include "views/kit/Theme.h"
#include "views/palette/WidgetPixels.h"
#include "views/panel/PaletteCards.h"

using namespace palettetest;

namespace {

// Builds the request most tests share. An empty function will do where the test never answers the
// card.
ConfirmRequest request(std::function<void()> perform,
                       QString message = "The item is removed from the history.") {
    return ConfirmRequest("Delete this item?", std::move(message), "Delete", std::move(perform));
}

}  // namespace

TEST(OverlayCardTest, IsAsWideAsAskedAndAsTallAsItsContent) {
    OverlayCard card(300);
    // The content fixes only its height, so the width of 300 measured at the end must come from
    // the card.
    auto* content = new QWidget;
    content->setFixedHeight(120);
    card.setContent(content);
    EXPECT_EQ(card.sizeHint(), QSize(300, 120));
    EXPECT_EQ(card.cornerRadius(), 16);
    card.resize(card.sizeHint());
    card.show();
    EXPECT_EQ(content->width(), 300);
}

TEST(ConfirmCardTest, ButtonsUseThePalettesFontAndTheConfirmationIsFilledRed) {
    PaletteFixture f;
    ConfirmCard card(request({}));
    card.resize(card.sizeHint());
    card.show();
    const QFont body = Theme::font(13);
    for (QPushButton* button : {card.cancelButton(), card.confirmButton()}) {
        EXPECT_EQ(button->font().family(), body.family());
        EXPECT_DOUBLE_EQ(button->font().pointSizeF(), body.pointSizeF());
    }
    // The fill is compared with a tolerance, as it is sampled from the drawn button.
    EXPECT_TRUE(nearColor(buttonFill(*card.confirmButton()), Theme::of(card).redFill()));
    for (const Theme* theme : {&Theme::light(), &Theme::dark()})
        EXPECT_GE(contrastRatio(Qt::white, theme->redFill()), 4.5) << "white words on the red";
}

TEST(ConfirmCardTest, ShowsTheRequestAsPlainText) {
    PaletteFixture f;
    ConfirmCard card(ConfirmRequest("<b>Delete</b> “x”?", "Line one\nline two", "Delete All", {}));
    EXPECT_EQ(card.titleLabel()->text(), "<b>Delete</b> “x”?");
    EXPECT_EQ(card.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(card.messageLabel()->text(), "Line one\nline two");
    EXPECT_EQ(card.messageLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(card.cancelButton()->text(), "Cancel");
    EXPECT_EQ(card.confirmButton()->text(), "Delete All");
}

TEST(ConfirmCardTest, ALongMessageMakesTheCardTallerNotWider) {
    PaletteFixture f;
    ConfirmCard shortCard(request({}, "One line."));
    // The sentence has 33 characters, so twelve of them make 396, far too many for one line at a
    // width of 340.
    ConfirmCard longCard(request({}, QString("Every item, pinned or not, goes. ").repeated(12)));
    EXPECT_EQ(shortCard.sizeHint().width(), 340);
    EXPECT_EQ(longCard.sizeHint().width(), 340);
    // The margin of 40 asks for clearly more height, which a rounding difference or a bit of
    // padding could not give.
    EXPECT_GT(longCard.sizeHint().height(), shortCard.sizeHint().height() + 40);
}

// Built alone, the card only asks: the request runs where it is answered.
TEST(ConfirmCardTest, TheButtonsAskForTheAnswerAndRunNothing) {
    for (const bool confirm : {true, false}) {
        // A fresh flag and card for each answer, so that the spies count one click alone.
        bool performed = false;
        ConfirmCard card(request([&performed] { performed = true; }));
        QSignalSpy confirmed(&card, &ConfirmCard::confirmed);
        QSignalSpy cancelled(&card, &ConfirmCard::cancelled);
        (confirm ? card.confirmButton() : card.cancelButton())->click();
        EXPECT_EQ(confirmed.count(), confirm ? 1 : 0);
        EXPECT_EQ(cancelled.count(), confirm ? 0 : 1);
        EXPECT_FALSE(performed);
    }
}

// The focus goes back to the search field after the card closes, unless the
// confirmed operation opened another card, which keeps it.
TEST(ConfirmCardTest, ButtonsCloseTheCardAndHandBackTheFocusOnlyWhenNothingElseOpened) {
    const struct {
        const char* name;
        bool confirm;
        std::optional<PaletteOverlay> opened;  // what the operation opens
        bool performed;
        std::optional<PaletteOverlay::Kind> overlayAfter;
        // How far searchFocusToken must move: 1 when the search field gets the focus back, 0 when
        // the new card keeps it.
        qint64 focusBumps;
    } cases[] = {
        {"cancel", false, std::nullopt, false, std::nullopt, 1},
        {"confirm", true, std::nullopt, true, std::nullopt, 1},
        {"confirm opening actions", true, PaletteOverlay::actions, true, PaletteOverlay::actions, 0},
        {"confirm opening the save picker", true, PaletteOverlay::folderPicker, true,
         PaletteOverlay::folderPicker, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaletteFixture f;
        f.show();
        bool performed = false;
        // Starts with an overlay on purpose: the check for an empty value below passes only if the
        // operation ran and saw that the overlay had gone.
        std::optional<PaletteOverlay> overlayWhilePerforming = PaletteOverlay::settings;
        PaletteModel& model = f.model();
        // A copy for the lambda to hold by value, so that the request does not depend on the
        // loop's case.
        const auto opened = c.opened;
        ConfirmRequest asked = request([&performed, &overlayWhilePerforming, &model, opened] {
            performed = true;
            overlayWhilePerforming = model.overlay();
            if (opened) model.setOverlay(*opened);
        });
        model.setOverlay(PaletteOverlay::confirmation(asked));
        // Read after the overlay is set, so that only what the answer does to the focus is
        // counted.
        const qint64 focus = model.searchFocusToken();
        std::unique_ptr<ConfirmCard> card(PaletteCards::confirmCard(model, asked));
        (c.confirm ? card->confirmButton() : card->cancelButton())->click();
        EXPECT_EQ(performed, c.performed);
        if (c.performed) {
            EXPECT_FALSE(overlayWhilePerforming) << "the card closes before the operation runs";
        }
        // Overlays are compared by kind, with an empty optional for no overlay at all. Calling
        // kind() without the check would read an empty optional.
        EXPECT_EQ(model.overlay() ? std::optional(model.overlay()->kind()) : std::nullopt, c.overlayAfter);
        EXPECT_EQ(model.searchFocusToken(), focus + c.focusBumps);
    }
}

TEST(ConfirmCardTest, SurvivesBeingRemovedAsItCloses) {
    PaletteFixture f;
    bool performed = false;
    ConfirmRequest asked = request([&performed] { performed = true; });
    f.model().setOverlay(PaletteOverlay::confirmation(asked));
    // A plain pointer, since the slot below deletes the card in the middle of the click. A smart
    // pointer would delete it a second time.
    auto* card = PaletteCards::confirmCard(f.model(), asked);
    // A card layer that removes its card as soon as the overlay goes.
    QObject::connect(&f.model(), &PaletteModel::overlayChanged, card, [&card] {
        delete card;
        card = nullptr;
    });
    const qint64 focus = f.model().searchFocusToken();
    QPushButton* confirm = card->confirmButton();
    // The card, and this button with it, is deleted while click() is still running. The model must
    // therefore be told about the operation and the focus without going back through the card, and
    // the button must not be touched after this line.
    confirm->click();
    // Null proves that the slot ran, so the two checks below are about a card that was already
    // gone.
    EXPECT_EQ(card, nullptr);
    EXPECT_TRUE(performed);
    EXPECT_EQ(f.model().searchFocusToken(), focus + 1);
}

// The card has no keys of its own: Return confirms and Escape cancels in
// the model's key handler, which hands the focus back the way the buttons do.
TEST(ConfirmCardTest, ReturnAndEscapeAreTheModelsAndKeepAnotherCardsFocus) {
    const struct {
        const char* key;
        // Makes the request open the actions overlay, which must then keep the focus although
        // Return closed the confirmation.
        bool opensAnother;
        bool performed;
        std::optional<PaletteOverlay::Kind> overlayAfter;
        qint64 focusBumps;
    } cases[] = {
        {"return", false, true, std::nullopt, 1},
        {"return", true, true, PaletteOverlay::actions, 0},
        {"escape", false, false, std::nullopt, 1},
        {"a", false, false, PaletteOverlay::confirm, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.opensAnother ? " opening another card" : ""));
        PaletteFixture f;
        f.show();
        bool performed = false;
        PaletteModel& model = f.model();
        const bool opensAnother = c.opensAnother;
        ConfirmRequest asked = request([&performed, &model, opensAnother] {
            performed = true;
            if (opensAnother) model.setOverlay(PaletteOverlay::actions);
        });
        model.setOverlay(PaletteOverlay::confirmation(asked));
        // The card exists during the key press but gets no click, so an operation that runs was
        // started by the model.
        std::unique_ptr<ConfirmCard> card(PaletteCards::confirmCard(model, asked));
        const qint64 focus = model.searchFocusToken();
        // The press counts as handled for the letter too: while the card is open, "a" is
        // swallowed, and the overlay, the request and the focus stay as they are.
        EXPECT_TRUE(f.press(c.key));
        EXPECT_EQ(performed, c.performed);
        EXPECT_EQ(model.overlay() ? std::optional(model.overlay()->kind()) : std::nullopt, c.overlayAfter);
        EXPECT_EQ(model.searchFocusToken(), focus + c.focusBumps);
    }
}
