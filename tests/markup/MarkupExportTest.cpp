#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QSignalSpy>

#include "MarkupTestDocuments.h"
#include "markup/MarkupEditor.h"

namespace stashwell {
namespace {

using markuptest::makeEditor;

QImage decode(const QByteArray& png) { return QImage::fromData(png, "PNG"); }

TEST(MarkupExportTest, ThePNGKeepsThePixelsAndRecordsThePoints) {
    auto editor = makeEditor(2880, 1800, 2);
    const std::optional<QByteArray> png = editor->exportPNG();
    ASSERT_TRUE(png);
    const QImage image = decode(*png);
    EXPECT_EQ(image.size(), QSize(2880, 1800));
    // 2 pixels per point at 72 points per inch: 144 dots per inch.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 144, 0.01);
    EXPECT_NEAR(image.dotsPerMeterY() * 0.0254, 144, 0.01);
}

TEST(MarkupExportTest, ACropWithABorderIsFramedInTheBorderColour) {
    auto editor =
        std::make_unique<MarkupEditor>(markuptest::plainScreenshot(2880, 1800, Qt::blue), std::nullopt, 2);
    editor->document().setCrop(QRectF(100, 50, 800, 600));
    editor->document().setBorder(60);
    editor->document().setBorderStyle(BorderStyle::dark);
    EXPECT_EQ(editor->canvasRect(), QRectF(40, -10, 920, 720));
    const QImage image = decode(*editor->exportPNG());
    ASSERT_EQ(image.size(), QSize(920, 720));
    EXPECT_EQ(image.pixel(59, 59), borderStyleColor(BorderStyle::dark).rgb());
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::blue)) << "the crop's content starts 60 pixels in";
    EXPECT_EQ(image.pixelColor(859, 659), QColor(Qt::blue));
    EXPECT_EQ(image.pixel(860, 660), borderStyleColor(BorderStyle::dark).rgb());
}

TEST(MarkupExportTest, ExportingWhileCroppingAppliesTheCropAndKeepsTheTool) {
    auto editor = makeEditor(400, 300);
    editor->applyCrop(QRectF(0, 0, 200, 100));
    editor->setTool(MarkupTool::crop);
    editor->setPendingCrop(QRectF(1, 1, 20, 20));
    QSignalSpy tool(editor.get(), &MarkupEditor::toolChanged);
    const QImage image = decode(*editor->exportPNG());
    EXPECT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(editor->tool(), MarkupTool::crop);
    EXPECT_EQ(tool.count(), 0) << "the tool never changed";
    EXPECT_EQ(editor->pendingCrop(), QRectF(1, 1, 20, 20));
}

TEST(MarkupExportTest, ExportCommitsTheLabelBeingTyped) {
    auto editor = makeEditor(400, 300);
    editor->addText(QPointF(20, 20));
    editor->setTextDraft("Hello");
    const QImage image = decode(*editor->exportPNG());
    EXPECT_FALSE(editor->editingTextID());
    EXPECT_EQ(editor->document().marks()[0].text, "Hello");
    bool inked = false;
    for (int y = 20; y < 50 && !inked; ++y)
        for (int x = 20; x < 80 && !inked; ++x) inked = image.pixelColor(x, y) != QColor(240, 240, 240);
    EXPECT_TRUE(inked) << "the label is in the picture";
}

TEST(MarkupExportTest, FractionalEdgesGrowToWholePixelsAndAnEmptyCanvasGivesNothing) {
    auto editor = makeEditor(400, 300);
    editor->document().setCrop(QRectF(10, 10, 100, 50));
    editor->document().setBorder(0.5);
    EXPECT_EQ(markuptest::rendered(*editor).size(), QSize(102, 52)) << "9.5…110.5 grows to 9…111";
    auto empty = std::make_unique<MarkupEditor>(QImage(), std::nullopt, 1);
    EXPECT_TRUE(markuptest::rendered(*empty).isNull());
    EXPECT_FALSE(empty->picture().pngData());
    EXPECT_FALSE(empty->exportPNG());
}

TEST(MarkupExportTest, TheColourSpaceIsTheScreenshotsOrSRGB) {
    QImage p3 = markuptest::plainScreenshot(20, 20);
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    EXPECT_EQ(markuptest::rendered(MarkupEditor(p3, std::nullopt, 1)).colorSpace(),
              QColorSpace(QColorSpace::DisplayP3));
    QImage none = markuptest::plainScreenshot(20, 20);
    none.setColorSpace(QColorSpace());
    EXPECT_EQ(markuptest::rendered(MarkupEditor(none, std::nullopt, 1)).colorSpace(),
              QColorSpace(QColorSpace::SRgb));
}

}  // namespace
}  // namespace stashwell
