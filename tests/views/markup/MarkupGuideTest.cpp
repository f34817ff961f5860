/*
 * Checks that the guide's pictures are drawn once and then reused, and that its tiles are laid out
 * and named as designed.
 */
#include "views/markup/MarkupGuide.h"

#include <gtest/gtest.h>

#include <QGridLayout>

namespace stashwell {
namespace {

TEST(MarkupGuideTest, PicturesAreRenderedOnceAndTilesFormTwoRowsOfFour) {
    // The counter is compared with its earlier value because it runs on across guides. A test run
    // before this one may have drawn some pictures already, hence "at most" 9 below.
    const int before = guideImagesRendered();
    {
        MarkupGuide guide;
        ASSERT_EQ(guide.tiles().size(), 8);
        EXPECT_EQ(guide.tiles()[0]->tool(), MarkupTool::select);
        EXPECT_EQ(guide.tiles()[7]->tool(), MarkupTool::crop);
        auto* grid = guide.findChild<QGridLayout*>();
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->columnCount(), 4);
    }
    EXPECT_LE(guideImagesRendered() - before, 9);
    const int afterFirst = guideImagesRendered();
    // The first guide is destroyed by now, so the pictures have to outlive the widget that asked
    // for them.
    MarkupGuide again;
    EXPECT_EQ(guideImagesRendered(), afterFirst) << "the second visit draws nothing new";
    const std::optional<QImage> example = guideImage(QStringLiteral("full"));
    ASSERT_TRUE(example);
    EXPECT_EQ(example->size(), QSize(1488, 1008));
    EXPECT_EQ(guideImage(QStringLiteral("tile-crop"))->size(), QSize(600, 360));
    EXPECT_FALSE(guideImage(QStringLiteral("tile-nothing")));
}

TEST(MarkupGuideTest, TilesReadAsOneElement) {
    ToolTile tile(MarkupTool::blur);
    EXPECT_EQ(tile.accessibleName(), "Blur, Hide emails and private details for good");
}

}  // namespace
}  // namespace stashwell
