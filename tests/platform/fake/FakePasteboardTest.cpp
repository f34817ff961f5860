/*
 * Checks that the fake pasteboard offers an image as PNG and that a refused write changes nothing.
 */
#include "platform/fake/FakePasteboard.h"

#include <gtest/gtest.h>
#include <QImage>

namespace stashwell {
namespace {

TEST(FakePasteboardTest, ImagesAreOfferedInImageFormats) {
    FakePasteboard pasteboard;
    auto content = std::make_unique<QMimeData>();
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    content->setImageData(image);
    pasteboard.copyFromElsewhere(std::move(content));
    EXPECT_TRUE(pasteboard.types().contains(PasteboardType::png));
    // The content holds a QImage, not PNG bytes, so these are encoded on the way out; decoding
    // them back to 4x3 shows that they form a whole image.
    const auto png = pasteboard.data(PasteboardType::png);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(QImage::fromData(*png).size(), QSize(4, 3));
}

TEST(FakePasteboardTest, RefusedWritesKeepTheStateAndTheCount) {
    FakePasteboard pasteboard;
    pasteboard.copyTextFromElsewhere(QStringLiteral("kept"));
    pasteboard.acceptsWrites = false;
    auto content = std::make_unique<QMimeData>();
    content->setText(QStringLiteral("lost"));
    EXPECT_FALSE(pasteboard.write(std::move(content)));
    // The one change counted is the copy of "kept"; the refused write adds none.
    EXPECT_EQ(pasteboard.changeCount(), 1);
    EXPECT_EQ(pasteboard.text(), QStringLiteral("kept"));
}

}  // namespace
}  // namespace stashwell
