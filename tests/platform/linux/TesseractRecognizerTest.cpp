#include "platform/linux/TesseractRecognizer.h"

#include <QFont>
#include <QPainter>
#include <gtest/gtest.h>

namespace stashwell {
namespace {

QImage textImage(const QStringList& lines, QColor ink, QColor ground) {
    QImage image(900, 60 + 60 * lines.size(), QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    painter.setFont(font);
    painter.setPen(ink);
    for (int i = 0; i < lines.size(); ++i) painter.drawText(30, 70 + 60 * i, lines[i]);
    return image;
}

TesseractRecognizer& engine() {
    static TesseractRecognizer recognizer;
    return recognizer;
}

TEST(TesseractRecognizerTest, ReadsLinesWithBoxesOnLightAndDarkGround) {
    const QStringList text{QStringLiteral("Quarterly report draft"), QStringLiteral("token abc123XYZ")};
    for (const auto& [ink, ground] : {std::pair{QColor(Qt::black), QColor(Qt::white)},
                                      std::pair{QColor(230, 230, 230), QColor(20, 20, 24)}}) {
        const auto lines = engine().recognize(textImage(text, ink, ground));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, text[0]);
        EXPECT_EQ(lines[1].text, text[1]);
        for (const RecognizedLine& line : lines) {
            EXPECT_EQ(line.characterBoxes.size(), size_t(line.text.size()));
            EXPECT_GT(line.box.width(), 0.1);
            EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(line.box));
        }
        // The first line lies above the second: the origin is at the bottom.
        EXPECT_GT(lines[0].box.y(), lines[1].box.y());
        // A word's characters lie inside its line, left to right.
        EXPECT_LT(lines[1].characterBoxes[6].x(), lines[1].characterBoxes[7].x());
        EXPECT_TRUE(lines[1].characterBoxes[5].isEmpty());  // the space
    }
}

TEST(TesseractRecognizerTest, BlankAndNullImagesGiveNoLines) {
    QImage blank(400, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(engine().recognize(blank).empty());
    EXPECT_TRUE(engine().recognize(QImage()).empty());
}

}  // namespace
}  // namespace stashwell
