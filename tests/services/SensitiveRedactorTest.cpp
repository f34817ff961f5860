/*
 * Checks how sensitive text is found in recognised lines and turned into pixel rectangles that
 * cover it. Hand-built lines with evenly spaced character boxes feed the label matching, the box
 * calculation and the byte-range lookup, and the last test runs the whole path from an image file
 * to a redacted image. Lines use fractions of the image with the origin at the bottom, while the
 * resulting boxes are in pixels with the origin at the top, so vertical positions are flipped on
 * the way.
 */
#include "services/SensitiveRedactor.h"

#include "platform/fake/FakeTextRecognizer.h"
#include "services/ImageTestData.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace stashwell {
namespace {

using namespace SensitiveRedactor;

// A line at (x, minY) in normalised coordinates with the origin at the bottom,
// its characters boxed evenly when `characters` is set.
RecognizedLine line(const QString& text, double x, double minY, double width, double height,
                    bool characters = true) {
    // Character `i` starts at `x + width * i / size`. For "abc" at 0.25 with width 0.125, the
    // second box starts at about 0.2917. Without `characters` there is still one entry per
    // character, but each is an empty rectangle.
    RecognizedLine result{text, QRectF(x, minY, width, height), {}};
    if (characters)
        for (qsizetype i = 0; i < text.size(); ++i)
            result.characterBoxes.emplace_back(x + width * i / text.size(), minY, width / text.size(),
                                               height);
    else
        result.characterBoxes.resize(size_t(text.size()));
    return result;
}

// The nearest candidate to the right or below wins. In "below wins" the right gap is 0.22 - 0.20 =
// 0.02 and the lower one 0.50 - 0.49 = 0.01; in "right wins" the right gap shrinks to 0.005.
TEST(SensitiveRedactorTest, FindsTheValueOfALabel) {
    struct Case {
        const char* what;
        std::vector<RecognizedLine> lines;
        std::optional<std::size_t> expected;
    } cases[] = {
        {"token to the right", {line("API_KEY", 0.1, 0.5, 0.1, 0.02), line("zq81", 0.25, 0.5, 0.2, 0.02)}, 1},
        {"value below", {line("Password", 0.1, 0.5, 0.1, 0.02), line("hunter", 0.1, 0.47, 0.2, 0.02)}, 1},
        {"below but far right",
         {line("Password", 0.1, 0.5, 0.1, 0.02), line("hunter", 0.36, 0.47, 0.2, 0.02)},
         std::nullopt},
        {"below wins on a smaller gap",
         {line("API_KEY", 0.1, 0.5, 0.1, 0.02), line("right", 0.22, 0.5, 0.1, 0.02),
          line("below", 0.1, 0.47, 0.1, 0.02)},
         2},
        {"right wins on a smaller gap",
         {line("API_KEY", 0.1, 0.5, 0.1, 0.02), line("right", 0.205, 0.5, 0.1, 0.02),
          line("below", 0.1, 0.47, 0.1, 0.02)},
         1},
        {"labels are no values",
         {line("API_KEY", 0.1, 0.5, 0.1, 0.02), line("SECRET_TOKEN", 0.25, 0.5, 0.1, 0.02)},
         std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(valueLine(0, c.lines), c.expected) << c.what;
}

TEST(SensitiveRedactorTest, BoxesCoverSensitiveRangesAndLabelValuesPadded) {
    const int W = 1024, H = 1024;
    // 64 px high: padded by 11.52 and widened to whole pixels; the label itself gets no box.
    auto boxes = redactionBoxes(
        {line("API_KEY", 0.0625, 0.5, 0.125, 0.0625), line("abc", 0.25, 0.5, 0.125, 0.0625)}, W, H);
    ASSERT_EQ(boxes.size(), 1u);
    // The value spans x 256 to 384 and, after the flip, y 448 to 512. Padding gives 244.48 to
    // 395.52 and 436.48 to 523.52, rounded outwards to 244 to 396 and 436 to 524. `QRect` corners
    // are inclusive, hence 395 and 523.
    EXPECT_EQ(boxes[0], QRect(QPoint(244, 436), QPoint(395, 523)));

    // 5 px high: padded by 2. Only the address is boxed, from its characters.
    boxes = redactionBoxes({line("mail jane@example.com", 0.0, 0.5, 0.65625, 0.0048828125)}, W, H);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].height(), 5 + 4);
    // The 21 characters share 672 px, so each is 32 px wide, and the address starts after five of
    // them at 160.
    EXPECT_EQ(boxes[0].left(), 160 - 2);

    // Without character boxes the whole line goes; at the edge it is clipped.
    boxes = redactionBoxes({line("jane@example.com", 0.95, 0.0, 0.2, 0.05, false)}, W, H);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].right(), W - 1);
    EXPECT_EQ(boxes[0].bottom(), H - 1);

    // Nothing sensitive, nothing boxed; the same value twice counts twice.
    EXPECT_TRUE(redactionBoxes({line("Quarterly report", 0.1, 0.5, 0.3, 0.05)}, W, H).empty());
    // Two addresses in the first line and one in the second make three; a repeated value is not
    // merged.
    EXPECT_EQ(redactionBoxes(
                  {line("a@b.io c@d.io", 0.1, 0.5, 0.3, 0.05), line("a@b.io", 0.1, 0.3, 0.3, 0.05)}, W, H)
                  .size(),
              3u);
}

TEST(SensitiveRedactorTest, RangeBoxesFollowUtf8Offsets) {
    const RecognizedLine l = line(QStringLiteral("é a@b.io"), 0.0, 0.0, 0.8, 0.1);  // "é" is two bytes
    // Bytes 3 to 9 are characters 2 to 8, because "é" takes two bytes. Each character is 0.1 wide,
    // which gives 0.2 to 0.8. An empty range has no box.
    const auto box = rangeBox(l, 3, 9);
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->left(), 0.2, 1e-9);
    EXPECT_NEAR(box->right(), 0.8, 1e-9);
    EXPECT_FALSE(rangeBox(l, 1, 1).has_value());
}

TEST(SensitiveRedactorTest, RedactsAFileOrAnswersNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testimage::encoded(400, 300, "PNG", Qt::white));
    // Closing flushes the bytes to disk before `redact` opens the file by its path.
    file.close();
    FakeTextRecognizer recognizer;
    recognizer.setTexts({QStringLiteral("nothing to hide")});
    EXPECT_FALSE(redact(path, recognizer).has_value());
    recognizer.setTexts({QStringLiteral("write to jane@example.com")});
    const auto result = redact(path, recognizer);
    ASSERT_TRUE(result.has_value());
    // The pair holds the encoded image and the number of boxes drawn.
    EXPECT_EQ(result->second, 1);
    EXPECT_EQ(QImage::fromData(result->first).size(), QSize(400, 300));
    EXPECT_FALSE(redact(dir.filePath("missing.png"), recognizer).has_value());
}

}  // namespace
}  // namespace stashwell
