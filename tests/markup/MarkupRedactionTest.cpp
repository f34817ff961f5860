#include <gtest/gtest.h>

#include <QPainter>

#include "MarkupTestDocuments.h"
#include "markup/MarkupEditor.h"

namespace stashwell {
namespace {

QImage stripes(int width, int height) {
    QImage image = markuptest::plainScreenshot(width, height, Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < width; x += 6) painter.fillRect(x, 0, 3, height, Qt::black);
    return image;
}

std::unique_ptr<MarkupEditor> stripedDocument() {
    auto editor = std::make_unique<MarkupEditor>(stripes(1200, 720), std::nullopt, 2);
    editor->picture().redactions().setNoise([] { return 0.25; });
    return editor;
}

TEST(MarkupRedactionTest, ARectangleIsFilteredOnceAndTheCacheIsBounded) {
    auto editor = stripedDocument();
    int calls = 0;
    editor->picture().redactions().setNoise([&calls] {
        ++calls;
        return 0.5;
    });
    RedactionCache& cache = editor->picture().redactions();
    ASSERT_TRUE(cache.patch(editor->document().image(), QRect(10, 10, 40, 30), editor->document().unit()));
    const int once = calls;
    EXPECT_GT(once, 0);
    cache.patch(editor->document().image(), QRect(10, 10, 40, 30), editor->document().unit());
    EXPECT_EQ(calls, once) << "the second ask comes from the cache";
    EXPECT_EQ(editor->picture().redactions().size(), 1);
    for (int i = 0; i < 65; ++i)
        cache.patch(editor->document().image(), QRect(i, 100, 20, 20), editor->document().unit());
    EXPECT_EQ(editor->picture().redactions().size(), 1) << "66 distinct rectangles: emptied at the 66th";
    EXPECT_FALSE(cache.patch(editor->document().image(), QRect(1190, 0, 20, 20), editor->document().unit()))
        << "outside the image";
}

TEST(MarkupRedactionTest, AnExportDoesNotDependOnWhatWasDrawnBefore) {
    // A thin region's blocks follow the unit (four units at least), and the
    // unit follows the crop: a patch drawn before the crop must not stand in
    // for the cropped one.
    const auto exportCropped = [](bool drawnFirst) {
        auto editor = std::make_unique<MarkupEditor>(stripes(3400, 2000), std::nullopt, 2);
        editor->picture().redactions().setNoise([] { return 0.25; });
        editor->add(Mark::blur(QRectF(100, 100, 300, 12)));
        if (drawnFirst) markuptest::rendered(*editor);       // unit 10: blocks of 40
        editor->document().setCrop(QRectF(0, 0, 500, 300));  // unit 2.5: blocks of 10
        return markuptest::rendered(*editor);
    };
    const QImage fresh = exportCropped(false);
    const QImage afterHistory = exportCropped(true);
    ASSERT_EQ(fresh.size(), QSize(500, 300));
    EXPECT_EQ(fresh, afterHistory);
}

TEST(MarkupRedactionTest, ABlurHalfOutsideTheImageIsRedactedInsideOnly) {
    auto editor = stripedDocument();
    editor->document().setBorder(50);
    editor->document().setBorderStyle(BorderStyle::accent);
    editor->add(Mark::blur(QRectF(-40, 100, 120, 60)));
    const QImage image = markuptest::rendered(*editor);
    EXPECT_EQ(image.pixel(30, 180), borderStyleColor(BorderStyle::accent).rgb()) << "the border stays";
    // Inside, the stripes are gone: neighbouring columns look alike.
    EXPECT_LT(std::abs(image.pixelColor(60, 180).lightness() - image.pixelColor(63, 180).lightness()), 5);
}

}  // namespace
}  // namespace stashwell
