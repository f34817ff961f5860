/*
 * Checks the large preview card, built by the same PaletteView function the palette uses. Each
 * test fills the fixture's history, shows the palette, builds the preview and reads its
 * ItemDetail. The preview keeps following the model afterwards: selection, scope and saved edits
 * reach it without a rebuild.
 */
#include <QTextEdit>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/detail/ItemDetail.h"
#include "views/detail/LargePreview.h"
#include "views/panel/PaletteView.h"

using namespace palettetest;

namespace {

// The preview as the palette's view builds it.
std::unique_ptr<LargePreview> largePreview(PaletteFixture& f) {
    return std::unique_ptr<LargePreview>(PaletteView::makeLargePreview(f.model(), f.viewServices(), nullptr));
}

}  // namespace

TEST(LargePreviewTest, ALongTextIsReadOnlyAndCut) {
    PaletteFixture f;
    f.addText(std::string(20000, 'x'));
    f.show();
    const auto owned = largePreview(f);
    LargePreview& preview = *owned;
    ASSERT_TRUE(preview.showsItem());
    ItemDetail* detail = preview.itemDetail();
    EXPECT_FALSE(detail->isEditable());
    EXPECT_EQ(detail->content(), ItemDetail::Content::readOnlyText);
    EXPECT_TRUE(detail->textView()->isReadOnly());
    // Of the 20000 characters 8000 are shown, and the closing line counts the other 12000.
    EXPECT_TRUE(detail->textView()->toPlainText().endsWith("x\n\n… 12000 more characters"));
    EXPECT_EQ(preview.card()->size(), QSize(700, 420));
}

TEST(LargePreviewTest, FollowsTheSelectionInOneView) {
    PaletteFixture f;
    const auto folder = f.addFolder("Work");
    // The second argument orders the items: "newer" (1) comes before "older" (2), so it is
    // selected first and "down" leads to "older".
    const auto older = f.addText("older", 2);
    f.addText("newer", 1);
    f.history().setFolder(older.id, folder.id);
    f.show();
    f.press(" ");
    ASSERT_EQ(f.model().overlay(), PaletteOverlay::preview);
    const auto owned = largePreview(f);
    LargePreview& preview = *owned;
    ItemDetail* detail = preview.itemDetail();
    EXPECT_EQ(detail->textView()->toPlainText(), "newer");
    f.press("down");
    // The detail must be the same object after the move, so the pointer taken earlier stays
    // usable.
    EXPECT_EQ(preview.itemDetail(), detail);
    EXPECT_EQ(detail->textView()->toPlainText(), "older");

    // A folder row leaves the card empty.
    f.model().setOverlay(std::nullopt);
    // The test owns the preview, so it outlives the closed overlay and still reacts to the scope.
    f.model().search().setScope(PaletteScope::folders);
    EXPECT_FALSE(preview.showsItem());
    EXPECT_EQ(preview.card()->size(), QSize(700, 420));
}

TEST(LargePreviewTest, AnEarlierEditSavedWhileOpenShowsTheSavedBadge) {
    PaletteFixture f;
    const auto item = f.addText("note");
    f.show();
    // The edit is scheduled before the preview exists. Its save happens during the settling below,
    // and that is what turns the badge on.
    f.model().textEditDraft().schedule(QString::fromStdString(item.id), "note edited");
    const auto owned = largePreview(f);
    LargePreview& preview = *owned;
    EXPECT_FALSE(preview.itemDetail()->isSavedBadgeShown());
    f.settle(0.6);
    EXPECT_TRUE(preview.itemDetail()->isSavedBadgeShown());
    EXPECT_EQ(preview.itemDetail()->textView()->toPlainText(), "note edited");
}
