#include <gtest/gtest.h>

#include <QPainter>

#include "MarkupTestDocuments.h"
#include "markup/MarkupDocument.h"

namespace stashwell {
namespace {

QImage stripes(int width, int height) {
    QImage image = markuptest::plainScreenshot(width, height, Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < width; x += 6) painter.fillRect(x, 0, 3, height, Qt::black);
    return image;
}

std::unique_ptr<MarkupDocument> stripedDocument() {
    auto doc = std::make_unique<MarkupDocument>(stripes(1200, 720), std::nullopt, 2);
    doc->setRedactionNoise([] { return 0.25; });
    return doc;
}

TEST(MarkupRedactionTest, ARectangleIsFilteredOnceAndTheCacheIsBounded) {
    auto doc = stripedDocument();
    int calls = 0;
    doc->setRedactionNoise([&calls] {
        ++calls;
        return 0.5;
    });
    ASSERT_TRUE(doc->redaction(QRect(10, 10, 40, 30)));
    const int once = calls;
    EXPECT_GT(once, 0);
    doc->redaction(QRect(10, 10, 40, 30));
    EXPECT_EQ(calls, once) << "the second ask comes from the cache";
    EXPECT_EQ(doc->redactionCacheSize(), 1);
    for (int i = 0; i < 65; ++i) doc->redaction(QRect(i, 100, 20, 20));
    EXPECT_EQ(doc->redactionCacheSize(), 1) << "66 distinct rectangles: emptied at the 66th";
    EXPECT_FALSE(doc->redaction(QRect(1190, 0, 20, 20))) << "outside the image";
}

TEST(MarkupRedactionTest, AnExportDoesNotDependOnWhatWasDrawnBefore) {
    // A thin region's blocks follow the unit (four units at least), and the
    // unit follows the crop: a patch drawn before the crop must not stand in
    // for the cropped one.
    const auto exportCropped = [](bool drawnFirst) {
        auto doc = std::make_unique<MarkupDocument>(stripes(3400, 2000), std::nullopt, 2);
        doc->setRedactionNoise([] { return 0.25; });
        doc->add(Mark::blur(QRectF(100, 100, 300, 12)));
        if (drawnFirst) doc->renderImage();    // unit 10: blocks of 40
        doc->setCrop(QRectF(0, 0, 500, 300));  // unit 2.5: blocks of 10
        return doc->renderImage();
    };
    const QImage fresh = exportCropped(false);
    const QImage afterHistory = exportCropped(true);
    ASSERT_EQ(fresh.size(), QSize(500, 300));
    EXPECT_EQ(fresh, afterHistory);
}

TEST(MarkupRedactionTest, ABlurHalfOutsideTheImageIsRedactedInsideOnly) {
    auto doc = stripedDocument();
    doc->setBorder(50);
    doc->setBorderStyle(BorderStyle::accent);
    doc->add(Mark::blur(QRectF(-40, 100, 120, 60)));
    const QImage image = doc->renderImage();
    EXPECT_EQ(image.pixel(30, 180), borderStyleColor(BorderStyle::accent).rgb()) << "the border stays";
    // Inside, the stripes are gone: neighbouring columns look alike.
    EXPECT_LT(std::abs(image.pixelColor(60, 180).lightness() - image.pixelColor(63, 180).lightness()), 5);
}

}  // namespace
}  // namespace stashwell
