#include "markup/RedactionFilter.h"

#include <gtest/gtest.h>
#include <QPainter>

namespace stashwell {
namespace {

TEST(RedactionFilterTest, StrengthFollowsTheRegionAndTheScale) {
    struct Case {
        int w, h;
        double scale, expected;
    } cases[] = {{40, 30, 2.5, 15}, {10, 10, 1, 8}, {400, 100, 2.5, 50}, {10, 10, 5, 20}, {1, 1000, 1, 8}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(redactionStrength(c.w, c.h, c.scale), c.expected) << c.w << "x" << c.h;
}

QImage stripes() {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, 200, 20, Qt::red);
    for (int x = 0; x < 200; x += 4) painter.fillRect(x, 40, 2, 60, Qt::white);
    return image;
}

TEST(RedactionFilterTest, PatchHasTheRegionSizeAndCoversTheTopLeftCorner) {
    const auto patch = redactedImage(stripes(), QRect(0, 0, 20, 20), 2.5, [] { return 0.5; });
    ASSERT_TRUE(patch.has_value());
    EXPECT_EQ(patch->size(), QSize(20, 20));
    const QColor corner = patch->pixelColor(2, 2);
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.blue(), 50);
}

TEST(RedactionFilterTest, BlocksAreFlatSoDetailIsGone) {
    const QRect region(10, 40, 120, 50);  // strength 25
    const auto patch = redactedImage(stripes(), region, 2.5, [] { return 0.5; });
    ASSERT_TRUE(patch.has_value());
    // Blocks are anchored at the bottom edge: rows 25…49 form one band.
    for (int y = 25; y < 50; ++y)
        for (int x = 0; x < 25; ++x) EXPECT_EQ(patch->pixel(x, y), patch->pixel(0, 49)) << x << "," << y;
}

TEST(RedactionFilterTest, TwoRedactionsDifferOnlyInTheirNoise) {
    const QRect region(0, 0, 100, 60);
    const auto a = redactedImage(stripes(), region, 2.5);
    const auto b = redactedImage(stripes(), region, 2.5);
    const auto flat = redactedImage(stripes(), region, 2.5, [] { return 0.5; });
    ASSERT_TRUE(a && b && flat);
    EXPECT_NE(*a, *b);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const int delta = std::abs(qRed(a->pixel(x, y)) - qRed(flat->pixel(x, y)));
            EXPECT_LE(delta, 24) << x << "," << y;  // at most 0.09 of full scale
        }
}

TEST(RedactionFilterTest, RegionsOutsideTheImageGiveNothing) {
    const QImage image = stripes();
    for (const QRect& rect : {QRect(), QRect(190, 90, 20, 20), QRect(-1, 0, 5, 5), QRect(0, 0, 0, 10)})
        EXPECT_FALSE(redactedImage(image, rect, 2.5).has_value());
    EXPECT_FALSE(redactedImage(QImage(), QRect(0, 0, 1, 1), 2.5).has_value());
}

}  // namespace
}  // namespace stashwell
