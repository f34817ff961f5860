/*
 * Checks the scroll bars that lie over the content instead of beside it. The first tests apply
 * them to a plain text area and examine geometry, style rectangles and painted pixels. The last
 * one opens the palette's cards in turn and asks every scroll area found for the same two style
 * traits.
 */
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/panel/PaletteView.h"
#include "views/transform/TablePreview.h"

namespace stashwell {
namespace {

// 200 lines are far more than fit in the 200 pixel high area, so there is always something to
// scroll.
QString manyLines() {
    QString text;
    for (int i = 0; i < 200; ++i) text += QStringLiteral("line %1\n").arg(i);
    return text;
}

TEST(OverlayScrollBarsTest, TheBarLiesOverTheContentWithoutArrowsAndClearOfTheCorners) {
    QPlainTextEdit area;
    // A frame would narrow the viewport, and its width could not then be compared with the full
    // 300.
    area.setFrameShape(QFrame::NoFrame);
    OverlayScrollBars::apply(area);
    area.setPlainText(manyLines());
    area.resize(300, 200);
    area.show();
    // Showing, layout and the scroll range are settled through events, so these must run before
    // anything is measured.
    QCoreApplication::processEvents();
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 0);
    // The content keeps the whole width: the bar takes no room beside it.
    EXPECT_EQ(area.viewport()->width(), 300);
    // In the area's own coordinates. QRect::right() is the last pixel inside, so a bar flush with
    // a 300 pixel wide area ends at 299.
    const QRect onArea(bar->mapTo(&area, QPoint()), bar->size());
    EXPECT_EQ(onArea.right(), 299);
    EXPECT_EQ(onArea.width(), OverlayScrollBars::thickness);

    // The option is filled in by hand because QScrollBar's own initStyleOption is protected.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.sliderPosition = option.sliderValue = 0;
    QStyle* style = bar->style();
    // No arrow buttons, and the track keeps clear of both ends.
    EXPECT_TRUE(
        style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).isEmpty());
    EXPECT_TRUE(
        style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).isEmpty());
    const QRect top = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    EXPECT_EQ(top.top(), OverlayScrollBars::endInset);
    // The second measurement puts the slider at its other end. Only the option changes, so the
    // real bar stays at the top for the drawing below.
    option.sliderPosition = option.sliderValue = option.maximum;
    const QRect bottom =
        style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    // QRect::bottom() is also the last pixel inside, hence the extra 1.
    EXPECT_EQ(bottom.bottom(), bar->height() - 1 - OverlayScrollBars::endInset);

    // Only the capsule is drawn: the bar's corners stay clear.
    QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without DrawWindowBackground nothing is filled behind the bar, so a pixel with alpha above 0
    // was painted by the bar itself.
    bar->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(bar->width() - 1, bar->height() - 1).alpha(), 0);
    // A point inside the capsule: half its thickness in from its right side, at the middle of the
    // slider's height in the top position.
    EXPECT_GT(image.pixelColor(bar->width() - 2 - OverlayScrollBars::capsule / 2, top.center().y()).alpha(),
              0);
}

TEST(OverlayScrollBarsTest, AShortTextShowsNoBar) {
    QPlainTextEdit area;
    OverlayScrollBars::apply(area);
    area.setPlainText("one line");
    area.resize(300, 200);
    area.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
}

// Asks the bar's own style for both traits: the transient hint and the thin extent.
bool overlays(const QScrollBar& bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    return bar.style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, &bar) &&
           bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, &bar) ==
               OverlayScrollBars::thickness;
}

TEST(OverlayScrollBarsTest, EveryScrollingPartOfThePaletteUsesThem) {
    palettetest::PaletteFixture f;
    f.addText(manyLines().toStdString());
    f.show();
    PaletteView view(f.model(), f.viewServices());
    view.setCardFadeMilliseconds(0);
    view.show();
    // The first entry opens nothing and covers the bare palette. Each card is closed again after
    // its pass, so the next starts from the same state.
    const std::function<void()> openers[] = {
        [] {},
        [&] { f.model().actionsCard().open(); },
        [&] { f.model().savePicker().openForSelection(); },
        [&] { f.model().savedItems().startNew(); },
        [&] { f.model().setOverlay(PaletteOverlay::preview); },
    };
    // Counts the areas checked, so the test cannot pass by finding none. An area present in
    // several passes counts each time.
    int areas = 0;
    for (const auto& open : openers) {
        open();
        QCoreApplication::processEvents();
        for (QAbstractScrollArea* area : view.findChildren<QAbstractScrollArea*>()) {
            SCOPED_TRACE(area->metaObject()->className());
            EXPECT_TRUE(overlays(*area->verticalScrollBar()));
            EXPECT_TRUE(overlays(*area->horizontalScrollBar()));
            ++areas;
        }
        f.model().setOverlay(std::nullopt);
    }
    EXPECT_GE(areas, 8);  // the list and the detail text, then each card's own
    // The table preview is built on its own, as none of the openers leads to it.
    TablePreview table({{"Name"}, {"Ann"}}, {});
    EXPECT_TRUE(overlays(*table.verticalScrollBar()));
}

}  // namespace
}  // namespace stashwell
