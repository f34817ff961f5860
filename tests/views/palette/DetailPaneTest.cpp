/*
 * Follows the detail pane as the selected row changes: nothing, a folder, a history item or a
 * saved item. The pane takes its row from the search model and builds a new ItemDetail for another
 * item, but keeps the one it has when the same item's text is saved. Edits go from the text view
 * to a draft, which is saved after a pause or as soon as the view leaves. Moving on to a new row
 * may be put off while the list is drawn or an arrow key is held, so several tests look both
 * before and after settle().
 */
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/detail/DetailPane.h"
#include "views/detail/ItemDetail.h"
#include "views/panel/PaletteColumn.h"

using namespace palettetest;
using Shown = DetailPane::Shown;

namespace {

// Objects given to deleteLater() wait for the event loop, which a test does not enter on its own.
// Sending the deferred deletions by hand lets a test see that a replaced view is really destroyed.
void dropDeletedViews() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The pane as the palette's column builds it.
std::unique_ptr<DetailPane> detailPane(PaletteFixture& f) {
    // Built without a parent, so the unique_ptr is the pane's only owner. It must go before the
    // fixture whose model it reads, as it does when declared after it.
    return std::unique_ptr<DetailPane>(PaletteColumn::makeDetailPane(f.model(), f.viewServices(), nullptr));
}

// The pane on screen, at about the size the palette gives it.
std::unique_ptr<DetailPane> shownDetailPane(PaletteFixture& f) {
    auto pane = detailPane(f);
    pane->resize(430, 420);
    pane->show();
    return pane;
}

}  // namespace

TEST(DetailPaneTest, ShowsNothingWithoutADetailRow) {
    PaletteFixture f;
    f.show();
    const auto owned = detailPane(f);
    DetailPane& pane = *owned;
    EXPECT_EQ(pane.shown(), Shown::nothing);
    EXPECT_FALSE(pane.itemDetail());

    // The row goes in a reload: nothing is shown, and no placeholder either.
    const auto item = f.addText("gone soon");
    // Lets the reload reach the pane; the history's change alone is not expected to show at once.
    f.settle();
    EXPECT_EQ(pane.shown(), Shown::item);
    f.history().deleteItems({item.id});
    f.settle();
    EXPECT_EQ(pane.shown(), Shown::nothing);
    EXPECT_FALSE(pane.itemDetail());
}

TEST(DetailPaneTest, AFolderShowsItsNameCountAndKeys) {
    const struct {
        int items;
        QString count;
    } cases[] = {{0, "0 items"}, {1, "1 item"}, {2, "2 items"}};
    for (const auto& c : cases) {
        PaletteFixture f;
        const auto folder = f.addFolder("Receipts");
        for (int i = 0; i < c.items; ++i) {
            const auto item = f.addText("receipt " + std::to_string(i));
            // The folder is assigned item by item, after both exist, since the count shown is that
            // of the items that point to the folder.
            f.history().setFolder(item.id, folder.id);
        }
        f.show();
        f.model().search().setScope(PaletteScope::folders);
        const auto owned = detailPane(f);
        DetailPane& pane = *owned;
        ASSERT_EQ(pane.shown(), Shown::folder);
        EXPECT_EQ(pane.folderName(), "Receipts");
        EXPECT_EQ(pane.folderCount(), c.count);
        EXPECT_EQ(pane.folderHint(), "Press ↩ to open · Ctrl+K to rename or delete");
    }
    // Large counts are written without a thousands separator.
    EXPECT_EQ(DetailPane::itemCountText(1500), "1500 items");
}

TEST(DetailPaneTest, EachItemGetsAFreshViewAndAnEditIsSavedAsItsViewLeaves) {
    PaletteFixture f;
    // The second argument sets the order: the item given 1 comes above the one given 2, so
    // "second" is the row selected first.
    const auto first = f.addText("first", 2);
    const auto second = f.addText("second", 1);
    f.show();
    const auto owned = shownDetailPane(f);
    DetailPane& pane = *owned;
    ASSERT_EQ(pane.itemDetail()->item().id, second.id);
    // A QPointer turns null when its object is destroyed, so the old view can be checked after its
    // deletion without a dangling pointer.
    QPointer<ItemDetail> old = pane.itemDetail();
    old->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(old->textView(), " edited");

    // No settle() between the key and the next check: a save that waited for the typing pause
    // would not have happened yet.
    f.press("down");
    // Saved at once, before the pause: the view left the screen.
    EXPECT_EQ(f.history().item(second.id)->text, "second edited");
    ASSERT_TRUE(pane.itemDetail());
    EXPECT_EQ(pane.itemDetail()->item().id, first.id);
    // The old view is still alive here, waiting for its deferred deletion, so the two addresses
    // cannot be equal by reuse.
    EXPECT_NE(pane.itemDetail(), old.data());
    dropDeletedViews();
    EXPECT_FALSE(old);

    f.press("up");
    ASSERT_TRUE(pane.itemDetail());
    // The new view must start from the saved text, not from the item as it was when the list was
    // first loaded.
    EXPECT_EQ(pane.itemDetail()->draft(), "second edited");
    EXPECT_EQ(pane.itemDetail()->textView()->toPlainText(), "second edited");
}

TEST(DetailPaneTest, ATypedQuerysItemFollowsOnceTheListIsDrawn) {
    PaletteFixture f;
    const auto older = f.addText("quartz", 2);
    const auto newer = f.addText("note", 1);
    f.show();
    const auto owned = shownDetailPane(f);
    DetailPane& pane = *owned;
    ASSERT_EQ(pane.itemDetail()->item().id, newer.id);

    f.model().search().setQuery("q");
    // The model has moved to the matching row already; only the pane lags behind, until settle().
    ASSERT_EQ(f.model().search().detailRow()->id(), "i-" + QString::fromStdString(older.id));
    EXPECT_EQ(pane.itemDetail()->item().id, newer.id) << "the list is drawn first";
    f.settle();
    ASSERT_TRUE(pane.itemDetail());
    EXPECT_EQ(pane.itemDetail()->item().id, older.id);

    // A hidden pane has nothing to wait for.
    pane.hide();
    f.model().search().setQuery("");
    ASSERT_TRUE(pane.itemDetail());
    EXPECT_EQ(pane.itemDetail()->item().id, newer.id);
}

TEST(DetailPaneTest, ARevertedDraftIsComparedWithTheTextSavedLast) {
    PaletteFixture f;
    const auto item = f.addText("note");
    f.show();
    const auto owned = detailPane(f);
    DetailPane& pane = *owned;
    QTextEdit* editor = pane.itemDetail()->textView();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "s");
    // Long enough for the typing pause to end and the draft to be saved.
    f.settle(0.6);
    ASSERT_EQ(f.history().item(item.id)->text, "notes");
    // The same view goes on, now over the saved text.
    ASSERT_EQ(pane.itemDetail()->textView(), editor);
    QTest::keyClick(editor, Qt::Key_Backspace);
    f.settle(0.6);
    EXPECT_EQ(f.history().item(item.id)->text, "note");
    // Typed and removed again within one pause: the draft equals the saved text when the pause
    // ends, so nothing is left to write.
    QTest::keyClicks(editor, "s");
    QTest::keyClick(editor, Qt::Key_Backspace);
    f.settle(1);
    EXPECT_EQ(f.history().item(item.id)->text, "note");
    // Two saves, "notes" and then "note"; the third round must not add one. A draft compared with
    // the text the view was opened with would have missed the second save, since that text was
    // "note" too.
    EXPECT_EQ(f.model().textEditDraft().savedToken(), 2);
}

TEST(DetailPaneTest, AHeldArrowKeyIsFollowedOnlyWhenItPauses) {
    PaletteFixture f;
    // The last item added gets the smallest number, so "item 3" is at the top and "item 0" at the
    // bottom.
    for (int i = 0; i < 4; ++i) f.addText("item " + std::to_string(i), 4 - i);
    f.show();
    const QStringList ids = f.rowIDs();
    const auto owned = detailPane(f);
    DetailPane& pane = *owned;
    f.press("repeat+down");
    f.press("repeat+down");
    EXPECT_EQ("i-" + QString::fromStdString(pane.itemDetail()->item().id), ids[0]);
    // Two repeats took the selection from row 0 to row 2. The pane goes straight there once the
    // key rests, and never shows row 1 in these checks.
    f.settle(0.09);
    EXPECT_EQ("i-" + QString::fromStdString(pane.itemDetail()->item().id), ids[2]);
}

TEST(DetailPaneTest, ASavedItemIsNotTakenForAHistoryItem) {
    PaletteFixture f;
    f.addSaved(marrowdeck::SavedKind::snippet, "hello");
    f.show();
    f.model().search().setScope(PaletteScope::saved);
    const auto owned = detailPane(f);
    DetailPane& pane = *owned;
    EXPECT_EQ(pane.shown(), Shown::saved);
    // A saved item has its own kind of view, so code that wants the history item must be ready for
    // a null itemDetail().
    EXPECT_FALSE(pane.itemDetail());
}
