/*
 * Drives one ItemDetail view through its public state and real key presses, and checks what
 * reaches the screen, the model and the stored history. Most tests build a PaletteFixture, add an
 * item, open a detail on it with detailOf, then call settle so that timers and the image worker
 * can run before the results are read. The fixture is declared before the detail in each test, so
 * the view is destroyed while the model it refers to is still alive. The last two tests take the
 * detail from a whole palette panel instead, because they measure layout and drawn pixels.
 */
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/Symbols.h"
#include "support/qt/PaletteFixture.h"
#include "support/qt/RealSize.h"
#include "views/detail/ColorDetail.h"
#include "views/detail/ItemDetail.h"
#include "views/detail/ItemInfoFooter.h"
#include "views/detail/SensitiveToggle.h"
#include "views/kit/Theme.h"
#include "views/panel/PaletteItemDetailHost.h"

using namespace palettetest;
using Content = ItemDetail::Content;

namespace {

// Builds a detail outside any panel, at a fixed 430 by 400. Passing false for editable gives the
// preview form of the view, which offers no editing. The caller owns the result and must let it go
// before the fixture, whose model and services it holds on to.
std::unique_ptr<ItemDetail> detailOf(PaletteFixture& f, const ClipboardItem& item, bool editable = true) {
    auto* host = new PaletteItemDetailHost(f.model());
    // The host has to exist first, since the view takes it by reference. It has no owner until
    // setParent below hands it to the view.
    auto detail =
        std::make_unique<ItemDetail>(*host, f.model().search(), f.model().sensitiveBlur(), f.viewServices(),
                                     item, f.model().search().itemInfo(item), editable);
    host->setParent(detail.get());  // it goes after the view, which saves through it
    detail->resize(430, 400);
    return detail;
}

// Joins count copies of piece; a count of zero gives an empty string.
std::string repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// An image large enough for the redactor, with text lines the fake
// recognizer reads from it.
ClipboardItem sensitiveImage(PaletteFixture& f) {
    // The item's own text and the recognizer's text differ on purpose of place: the first feeds
    // the accessible name, the second is what is found in the pixels. Both hold the same address.
    auto item = f.addImage("shot", "mail ann@example.org", marrowdeck::ItemSource::screenshotFolder);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Replaces the file that addImage made, so it has to come after that call and before a detail
    // reads the picture.
    image.save(f.images->pathOf("shot.png"), "PNG");
    f.recognizer.setTexts({"write to ann@example.org"});
    return item;
}

}  // namespace

// Each row gives a text, whether editing is allowed, and the content and font expected. The two
// long rows sit on either side of the limit: 8,000 characters still open in the editor, one more
// makes the text read-only. A colour keeps its own view in both modes.
TEST(ItemDetailTest, ShowsEachKindOfItemInItsOwnWay) {
    const std::string eightThousand = repeated("a", 8000);
    const struct {
        const char* name;
        std::string text;
        bool editable;
        Content content;
        bool code;
    } cases[] = {
        {"text", "Meet at noon", true, Content::editor, false},
        {"code", "const x = 1; if (x) { run(); }", true, Content::editor, true},
        {"JSON", R"({"name": "Ann", "age": 40})", true, Content::editor, true},
        {"link", "https://example.org/page", true, Content::editor, false},
        {"colour", "#3A7BD5", true, Content::color, false},
        {"8,000 characters", eightThousand, true, Content::editor, false},
        {"8,001 characters", eightThousand + "b", true, Content::readOnlyText, false},
        {"text in the preview", "Meet at noon", false, Content::readOnlyText, false},
        {"colour in the preview", "#3A7BD5", false, Content::color, false},
    };
    // A new fixture for each row keeps the history down to the one item under test.
    for (const auto& c : cases) {
        PaletteFixture f;
        const auto item = f.addText(c.text);
        const auto detail = detailOf(f, item, c.editable);
        EXPECT_EQ(detail->content(), c.content) << c.name;
        EXPECT_FALSE(detail->markUpButton()) << c.name;
        EXPECT_FALSE(detail->sensitiveToggle()) << c.name;
        ASSERT_TRUE(detail->saveButton()) << c.name;
        EXPECT_EQ(detail->saveButton()->toolTip(),
                  "Save to Emails, Links, Credentials, Snippets or a folder (Ctrl+S)");
        if (c.content == Content::color) {
            // A colour has no text view, so the row ends here; the checks below would go through a
            // null pointer.
            ASSERT_TRUE(detail->colorDetail());
            EXPECT_FALSE(detail->textView()) << c.name;
            continue;
        }
        ASSERT_TRUE(detail->textView()) << c.name;
        // Editor and read-only text share the same widget, and only this flag tells them apart.
        EXPECT_EQ(detail->textView()->isReadOnly(), c.content == Content::readOnlyText) << c.name;
        // The font the view asks for, whatever the machine's fonts make of it.
        const QFont asked = detail->textView()->font();
        // Code and JSON are asked for in 12 point monospace, other text in 13 point. Families,
        // style hint and size are compared one by one.
        const QFont expected = c.code ? Theme::monospacedFont(12) : Theme::font(13);
        EXPECT_EQ(asked.families(), expected.families()) << c.name;
        EXPECT_EQ(asked.styleHint(), expected.styleHint()) << c.name;
        EXPECT_DOUBLE_EQ(asked.pointSizeF(), expected.pointSizeF()) << c.name;
        if (c.content == Content::editor) {
            EXPECT_EQ(detail->textView()->toPlainText(), QString::fromStdString(c.text)) << c.name;
            EXPECT_EQ(detail->textView()->accessibleName(), "Item text, editable");
            EXPECT_EQ(detail->textView()->accessibleDescription(), "Changes save automatically");
        }
    }
}

// Checks the two static functions behind the limit without building a view. For 8,500 letters the
// text is cut to 8,000 and the tail counts the other 500; at exactly 8,000 nothing is cut and no
// tail is added.
TEST(ItemDetailTest, LongTextsAreCutAfter8000Characters) {
    const struct {
        QString text;
        bool editable;
        // The code units of the first 8,000 characters, and what follows them.
        qsizetype kept;
        // For 8,002 accented letters the string has 16,004 code units. The cut keeps 16,000 of
        // them, which is 8,000 characters, and the tail says 2, not 4. A cut counted in code units
        // would stop at half the text.
        QString tail;
    } cases[] = {
        {QString(8000, u'a'), true, 8000, {}},
        {QString(8001, u'a'), false, 8000, "\n\n… 1 more characters"},
        {QString(8500, u'a'), false, 8000, "\n\n… 500 more characters"},
        // Characters are what the reader sees: an e with a combining accent
        // is one, though it takes two code units.
        {QString("e\u0301").repeated(8000), true, 16000, {}},
        {QString("e\u0301").repeated(8002), false, 16000, "\n\n… 2 more characters"},
    };
    for (const auto& c : cases) {
        marrowdeck::ClipboardItem item;
        item.text = c.text.toStdString();
        EXPECT_EQ(ItemDetail::canEdit(item, true), c.editable) << c.text.size();
        // The second argument wins over the length: with false, even a short text can't be edited.
        EXPECT_FALSE(ItemDetail::canEdit(item, false));
        EXPECT_EQ(ItemDetail::readOnlyText(c.text), c.text.left(c.kept) + c.tail) << c.text.size();
    }
    // An image is refused by its type, although its text is empty and so well within the limit.
    marrowdeck::ClipboardItem image;
    image.contentType = marrowdeck::ContentType::image;
    EXPECT_FALSE(ItemDetail::canEdit(image, true));
}

TEST(ItemDetailTest, TypingSavesAfterAPause) {
    PaletteFixture f;
    const auto item = f.addText("note");
    f.show();
    const auto detail = detailOf(f, item);
    detail->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(detail->textView(), "s!");
    EXPECT_EQ(detail->draft(), "notes!");
    // The pause is bracketed: nothing is stored 0.5 seconds after typing, and the save has
    // happened by 0.6. A change to the delay in the view's draft has to change both waits here.
    f.settle(0.5);
    EXPECT_EQ(f.history().item(item.id)->text, "note");
    f.settle(0.1);
    EXPECT_EQ(f.history().item(item.id)->text, "notes!");
    // Two keystrokes lead to one save, since each key changes the same waiting draft.
    EXPECT_EQ(f.model().textEditDraft().savedToken(), 1);
    EXPECT_TRUE(detail->isSavedBadgeShown());
    // The save must not reset the editor's text.
    EXPECT_EQ(detail->textView()->toPlainText(), "notes!");
}

TEST(ItemDetailTest, ADraftTypedBackToTheStoredTextSavesNothing) {
    PaletteFixture f;
    const auto item = f.addText("note");
    f.show();
    const auto detail = detailOf(f, item);
    detail->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(detail->textView(), "s");
    // Shorter than the pause, so the draft "notes" is still waiting when Backspace takes it back
    // to "note".
    f.settle(0.3);
    QTest::keyClick(detail->textView(), Qt::Key_Backspace);
    EXPECT_EQ(detail->draft(), "note");
    f.settle(1);
    // After the full pause has passed, an explicit commit must find nothing left to write either.
    f.model().textEditDraft().commit();  // as the editor leaving the screen does
    EXPECT_EQ(f.history().item(item.id)->text, "note");
    // The token counts saves, so zero shows that no write took place, which the unchanged text
    // alone could not prove.
    EXPECT_EQ(f.model().textEditDraft().savedToken(), 0);
    EXPECT_FALSE(detail->isSavedBadgeShown());
}

TEST(ItemDetailTest, AnEditorEmptiedOrLeftBlankSavesNothing) {
    // The first case leaves the editor empty, the second leaves only spaces and a line break. Both
    // count as blank, and the stored text stays.
    for (const char* blank : {"", "  \n "}) {
        PaletteFixture f;
        const auto item = f.addText("keep me");
        f.show();
        const auto detail = detailOf(f, item);
        detail->textView()->selectAll();
        QTest::keyClick(detail->textView(), Qt::Key_Backspace);
        detail->textView()->insertPlainText(blank);
        f.settle(1);
        EXPECT_EQ(f.history().item(item.id)->text, "keep me");
        EXPECT_FALSE(detail->isSavedBadgeShown());
    }
}

// Each key first commits the waiting draft and then does its palette action: Escape asks for the
// search focus, Ctrl+S shows a toast, Ctrl+W sends the hide command. The columns not expected to
// change are checked too, so one key can't set off another's action.
TEST(ItemDetailTest, TheEditorLeavesThePalettesKeysToTheModel) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        qint64 focusBump;
        QString toast;
        QStringList commands;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, 1, {}, {}},
        {Qt::Key_S, Qt::ControlModifier, 0, "Saved", {}},
        {Qt::Key_W, Qt::ControlModifier, 0, {}, {"hide"}},
    };
    for (const auto& c : cases) {
        PaletteFixture f;
        const auto item = f.addText("note");
        f.show();
        const auto detail = detailOf(f, item);
        detail->textView()->moveCursor(QTextCursor::End);
        QTest::keyClicks(detail->textView(), "d");
        // Read just before the key, so that only a bump caused by the key itself is counted.
        const qint64 focus = f.model().searchFocusToken();
        QTest::keyClick(detail->textView(), c.key, c.modifiers);
        // Saved at once, before the pause is over, and the key went no further.
        EXPECT_EQ(f.history().item(item.id)->text, "noted") << c.key;
        // A key that also reached the text widget could alter the text, for example by typing a
        // letter.
        EXPECT_EQ(detail->textView()->toPlainText(), "noted") << c.key;
        EXPECT_EQ(f.model().searchFocusToken() - focus, c.focusBump) << c.key;
        EXPECT_EQ(f.model().status().toast().value_or(QString()), c.toast) << c.key;
        EXPECT_EQ(f.commandNames(), c.commands) << c.key;
    }
}

// The badge's hide runs from the first save. That save falls within the first 0.6 seconds, so at
// the last check, at 2.0 seconds, it is at least 1.4 seconds old, while the second save is only
// 0.4 seconds old.
TEST(ItemDetailTest, TheSavedBadgeComesWithEachSaveAndGoesAfterItsOwnDelay) {
    PaletteFixture f;
    const auto item = f.addText("note");
    f.show();
    const auto detail = detailOf(f, item);
    EXPECT_FALSE(detail->isSavedBadgeShown());
    f.model().textEditDraft().schedule(QString::fromStdString(item.id), "first");
    f.settle(0.6);
    EXPECT_TRUE(detail->isSavedBadgeShown());
    f.settle(1.0);
    f.model().textEditDraft().schedule(QString::fromStdString(item.id), "second");
    // Commit saves at once, without waiting for the pause, so the second save has a known time.
    f.model().textEditDraft().commit();
    EXPECT_TRUE(detail->isSavedBadgeShown());
    // The first save's hide is not put off by the second.
    f.settle(0.4);
    EXPECT_FALSE(detail->isSavedBadgeShown());
}

// Follows the toggle through off, busy, on and off again, with the label, symbol, tooltip and
// badge at each stage.
TEST(ItemDetailTest, AScreenshotHasMarkUpSensitiveAndSave) {
    PaletteFixture f;
    const auto item = sensitiveImage(f);
    f.show();
    const auto detail = detailOf(f, item);
    f.settle();  // the picture is decoded on the image worker
    EXPECT_EQ(detail->content(), Content::picture);
    EXPECT_EQ(detail->picture().size(), QSize(400, 300));
    EXPECT_EQ(detail->pictureView()->accessibleName(), "Image containing text: mail ann@example.org");
    ASSERT_TRUE(detail->markUpButton());
    EXPECT_EQ(detail->markUpButton()->text(), "Mark Up");
    EXPECT_EQ(detail->markUpButton()->toolTip(), "Draw arrows, boxes, text, numbers, blur or crop (Ctrl+D)");
    SensitiveToggle* toggle = detail->sensitiveToggle();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->label(), "Sensitive");
    EXPECT_EQ(toggle->symbol(), "eye.slash");
    EXPECT_EQ(toggle->accessibleDescription(), "Off");
    EXPECT_EQ(toggle->toolTip(),
              "Blur keys, tokens, IDs, emails and phone numbers in this screenshot (Ctrl+B)");
    EXPECT_FALSE(detail->blurredBadge()->isVisibleTo(detail.get()));

    toggle->click();
    // Blurring starts with the click but finishes later, so the busy state can be seen only before
    // the next settle. The toggle is disabled meanwhile, which keeps a second click from starting
    // another run.
    EXPECT_TRUE(detail->isBusy());
    EXPECT_EQ(toggle->label(), "Hiding…");
    EXPECT_FALSE(toggle->isEnabled());
    f.settle();
    EXPECT_FALSE(detail->isBusy());
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(detail->isBlurred());
    EXPECT_EQ(toggle->symbol(), "eye.slash.fill");
    EXPECT_EQ(toggle->accessibleDescription(), "On");
    EXPECT_EQ(toggle->toolTip(),
              "Sensitive info is blurred in what you paste and save. Click to show the original (Ctrl+B)");
    EXPECT_TRUE(detail->blurredBadge()->isVisibleTo(detail.get()));
    EXPECT_EQ(detail->blurredBadge()->accessibleName(), "Blurred copy");
    // The spoken name must hide the address as the pixels do. The comparison below first converts
    // the file to the shown picture's format, because QImage treats images of different formats as
    // unequal and the check would then pass without any blur.
    EXPECT_EQ(detail->pictureView()->accessibleName(), "Image containing text: mail ••••");
    // The picture was read again: the blurred copy, not the cached original.
    EXPECT_NE(detail->picture(),
              QImage(f.images->pathOf("shot.png")).convertToFormat(detail->picture().format()));

    // Turning the blur off takes effect within the click, so no settle is needed before the
    // checks.
    toggle->click();
    EXPECT_FALSE(detail->isBlurred());
    EXPECT_FALSE(detail->blurredBadge()->isVisibleTo(detail.get()));
}

TEST(ItemDetailTest, TheButtonsOpenMarkupAndTheSavePicker) {
    PaletteFixture f;
    const auto item = f.addImage("pic");
    f.show();
    const auto detail = detailOf(f, item);
    detail->saveButton()->click();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::folderPicker);
    // Closes the picker, so that the next overlay can only come from the Mark Up button.
    f.model().setOverlay(std::nullopt);
    detail->markUpButton()->click();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::markup);
    EXPECT_TRUE(f.model().markupSession().editor());
}

// A large image is shown at once by its thumbnail, then by a picture decoded
// off the main thread at the size drawn.
TEST(ItemDetailTest, ALargeImageIsDecodedAtTheSizeShown) {
    PaletteFixture f;
    auto item = f.addImage("large");
    QImage large(3000, 2000, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    ASSERT_TRUE(large.save(f.images->pathOf("large.png"), "PNG"));
    f.show();
    const auto detail = detailOf(f, item);
    EXPECT_EQ(detail->content(), Content::picture);
    // Read before settle, while the worker's result can't have arrived yet.
    EXPECT_TRUE(detail->picture().isNull());  // not decoded on this thread
    f.settle();
    // The 3,000 by 2,000 source comes back scaled by 0.21 to 630 by 420, with its 3:2 shape kept.
    EXPECT_EQ(detail->picture().size(), QSize(630, 420));
    EXPECT_EQ(detail->picture().pixelColor(10, 10), QColor(Qt::darkGreen));
}

TEST(ItemDetailTest, AnImageWithoutItsFileSaysSoAndKeepsItsButtons) {
    PaletteFixture f;
    const auto item = f.addImage("gone");
    // The file has to go before the detail is built: the content is checked straight after, with
    // no settle.
    QFile::remove(f.images->pathOf("gone.png"));
    const auto detail = detailOf(f, item);
    EXPECT_EQ(detail->content(), Content::missingPicture);
    const auto labels = detail->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* label) { return label->text() == "Image file missing"; }));
    EXPECT_TRUE(detail->markUpButton());
    EXPECT_TRUE(detail->sensitiveToggle());
    EXPECT_TRUE(detail->saveButton());
}

TEST(ItemDetailTest, InThePreviewAnImageHasOnlySave) {
    PaletteFixture f;
    const auto item = f.addImage("pic");
    const auto detail = detailOf(f, item, false);
    EXPECT_EQ(detail->content(), Content::picture);
    EXPECT_FALSE(detail->markUpButton());
    EXPECT_FALSE(detail->sensitiveToggle());
    EXPECT_TRUE(detail->saveButton());
}

// Markup in copied text must stay as typed in both the read-only view and the editor. Read as
// HTML, the same string would come out as "bold & link".
TEST(ItemDetailTest, OutsideTextIsPlainText) {
    PaletteFixture f;
    const auto item = f.addText("<b>bold</b> &amp; <a href='x'>link</a>");
    const auto detail = detailOf(f, item, false);
    EXPECT_EQ(detail->textView()->toPlainText(), "<b>bold</b> &amp; <a href='x'>link</a>");
    const auto editable = detailOf(f, item, true);
    EXPECT_EQ(editable->textView()->toPlainText(), "<b>bold</b> &amp; <a href='x'>link</a>");
}

TEST(ItemDetailTest, AReloadOfTheSameItemKeepsTheDraft) {
    PaletteFixture f;
    const auto item = f.addText("note");
    f.show();
    const auto detail = detailOf(f, item);
    detail->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(detail->textView(), "s");
    QTextEdit* editor = detail->textView();
    // The stored copy still says "note", because the draft has not been saved yet. Putting its
    // text into the editor would lose the "s" just typed.
    auto stored = *f.history().item(item.id);
    stored.useCount = 3;
    detail->setItem(stored, f.model().search().itemInfo(stored));
    // The same widget must survive, since a rebuilt one would lose the cursor and the undo history
    // along with the draft.
    EXPECT_EQ(detail->textView(), editor);
    EXPECT_EQ(detail->draft(), "notes");
    EXPECT_EQ(detail->textView()->toPlainText(), "notes");
}

TEST(ItemDetailTest, EverySymbolTheDetailDrawsExists) {
    // The names are written out by hand, so a symbol newly used in the detail has to be added here
    // to be covered.
    for (const char* name : {"folder.fill", "exclamationmark.triangle", "pencil.tip.crop.circle", "eye.slash",
                             "eye.slash.fill", "star", "checkmark.circle.fill", "text.viewfinder", "link",
                             "camera.viewfinder", "arrow.down.circle", "photo", "curlybraces",
                             "chevron.left.forwardslash.chevron.right", "envelope", "text.alignleft"})
        EXPECT_TRUE(symbols::exists(name)) << name;
}

namespace {

// The detail pane's item view in the palette at its real size.
ItemDetail* shownDetail(PanelAtRealSize& shown) {
    // Lets the selection reach the panel first. The pointer returned is good only until the
    // selection changes; after that, call this again. Null means that no detail is visible, so
    // callers assert on it.
    PanelAtRealSize::settle();
    // The detail of the item selected before may still be there, hidden,
    // until the event loop deletes it.
    for (ItemDetail* detail : shown.panel->findChildren<ItemDetail*>())
        if (detail->isVisible()) return detail;
    return nullptr;
}

// Each button of the row lies whole inside the preview, at its full width.
void expectWholeButtons(ItemDetail& detail) {
    // The row's parent is the area the buttons float over, and all positions are measured in its
    // coordinates.
    QWidget* preview = detail.buttonRow()->parentWidget();
    for (QWidget* button : detail.buttonRow()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden buttons have no useful geometry, so they are passed over.
        if (!button->isVisibleTo(&detail)) continue;
        // Names the button in a failure message. The text is read as a property because the
        // children are handled as plain widgets, which have no text method.
        SCOPED_TRACE(button->accessibleName().isEmpty() ? button->property("text").toString().toStdString()
                                                        : button->accessibleName().toStdString());
        const QRect inPreview(button->mapTo(preview, QPoint(0, 0)), button->size());
        EXPECT_TRUE(preview->rect().contains(inPreview));
        // Being inside the preview is not enough: a button squeezed below its size hint would fit
        // but cut off its label.
        EXPECT_GE(button->width(), button->sizeHint().width());
    }
}

}  // namespace

TEST(ItemDetailAtRealSizeTest, ALongLinkNeverRunsUnderTheButtons) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        PaletteFixture f;
        // The link is 20 + 40 × 25 = 1,020 characters: long enough to wrap over many lines, yet
        // far below the 8,000 limit, so it still opens in the editor.
        f.addText("https://example.org/" + repeated("a-very-long-path-segment/", 40));
        PanelAtRealSize shown(f.model(), f.viewServices(), dark);
        f.show();
        ItemDetail* detail = shownDetail(shown);
        ASSERT_TRUE(detail);
        ASSERT_EQ(detail->content(), Content::editor);
        QTextEdit* text = detail->textView();
        QWidget* preview = detail->buttonRow()->parentWidget();
        // The viewport is the part where text is drawn. It is mapped into the preview's
        // coordinates, the same ones the button row's geometry uses, so the two rectangles can be
        // compared.
        const QRect viewport(text->viewport()->mapTo(preview, QPoint(0, 0)), text->viewport()->size());
        EXPECT_FALSE(viewport.intersects(detail->buttonRow()->geometry()));
        expectWholeButtons(*detail);
    }
}

// A picture of the opposite lightness to the appearance (white in the dark
// one, black in the light one) lies under the buttons, which keep a backing
// of the appearance's own lightness and stay whole.
TEST(ItemDetailAtRealSizeTest, TheImageButtonsReadOverAnyPicture) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        PaletteFixture f;
        f.addImage("shot");
        PanelAtRealSize shown(f.model(), f.viewServices(), dark);
        f.show();
        ItemDetail* detail = shownDetail(shown);
        ASSERT_TRUE(detail);
        ASSERT_EQ(detail->content(), Content::picture);
        ASSERT_TRUE(detail->markUpButton());
        ASSERT_TRUE(detail->sensitiveToggle());
        // The buttons are checked here with the first picture, before the one that fills the
        // preview is added.
        expectWholeButtons(*detail);

        // A picture of the preview's shape fills it, up under the buttons.
        QWidget* preview = detail->buttonRow()->parentWidget();
        // Twice the preview in each direction keeps its shape, so scaling it down leaves no bars
        // at the sides.
        QImage fitted(preview->size() * 2, QImage::Format_RGB32);
        fitted.fill(dark ? Qt::white : Qt::black);
        const ClipboardItem again = f.addImage("shot-2");
        // The file is written before settle and before the item is selected, so the first decode
        // already finds this picture.
        ASSERT_TRUE(fitted.save(f.images->pathOf(QString::fromStdString(*again.imageFile)), "PNG"));
        f.settle();
        f.press("up");
        f.settle();
        // Selecting another item can replace the detail, so both it and the preview are fetched
        // again.
        detail = shownDetail(shown);
        ASSERT_TRUE(detail);
        // Makes sure the key press did land on the new picture; otherwise the pixels below would
        // be those of the first.
        ASSERT_EQ(detail->item().id, "shot-2");
        ASSERT_FALSE(detail->picture().isNull());
        preview = detail->buttonRow()->parentWidget();

        // Grabs the whole panel, so the pixels show the buttons drawn over the picture, as on
        // screen.
        const QImage drawn = shown.panel->grab().toImage();
        const auto lightnessAt = [&](QWidget* widget, QPoint at) {
            const QPoint inPanel = widget->mapTo(shown.panel.get(), at);
            // Widget positions are in logical pixels and the grabbed image is in device pixels. At
            // a ratio of 2, the point (10, 20) is read at (20, 40).
            return drawn.pixelColor(inPanel * drawn.devicePixelRatio()).lightness();
        };
        // The picture itself, beside the buttons.
        const int pictureLightness =
            lightnessAt(preview, QPoint(preview->width() / 2, preview->height() / 2));
        // Lightness runs from 0 to 255. In the dark appearance the white picture must read above
        // 128, in the light one the black picture must not. This proves that the picture is really
        // there before the backing is judged.
        EXPECT_EQ(pictureLightness > 128, dark);
        // Behind "Mark Up", just inside its left edge.
        QWidget* markUp = detail->markUpButton();
        const int behind = lightnessAt(markUp, QPoint(2, markUp->height() / 2));
        // The backing must fall on the other side of 128 from the picture: dark over white, light
        // over black.
        EXPECT_EQ(behind > 128, !dark) << "backing " << behind << ", picture " << pictureLightness;
    }
}
