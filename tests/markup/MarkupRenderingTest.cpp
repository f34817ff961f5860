#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <cstdlib>

#include "MarkupGolden.h"
#include "MarkupTestDocuments.h"
#include "markup/MarkupEditor.h"

namespace stashwell {
namespace {

// A light screenshot with grey lines, so that multiplied highlights and
// shadows show.
std::unique_ptr<MarkupEditor> canvas(int width, int height) {
    QImage image = markuptest::plainScreenshot(width, height, QColor(236, 238, 242));
    QPainter painter(&image);
    for (int y = 12; y < height; y += 24) painter.fillRect(8, y, width - 16, 6, QColor(160, 164, 172));
    painter.end();
    auto editor = std::make_unique<MarkupEditor>(image, std::nullopt, 2);
    editor->picture().redactions().setNoise([n = 0]() mutable { return double((n++ * 7919) % 101) / 100.0; });
    return editor;
}

// One cell per size (rows) and colour (columns), each holding the mark that
// `make` places in it.
void fillGrid(MarkupDocument& doc, const std::function<Mark(QRectF cell)>& make) {
    QList<Mark> marks;
    for (MarkSize size : allMarkSizes()) {
        for (MarkupColor color : allMarkupColors()) {
            const QRectF cell(int(color) * 80, int(size) * 60, 80, 60);
            Mark mark = make(cell);
            mark.id = QString::number(marks.size());
            mark.color = color;
            mark.size = size;
            marks.append(mark);
        }
    }
    doc.setMarks(marks);
}

constexpr int antialiasing = 6;

TEST(MarkupRenderingTest, EachKindInEverySizeAndColour) {
    const struct {
        const char* name;
        std::function<Mark(QRectF)> make;
    } kinds[] = {
        {"arrow",
         [](QRectF c) { return Mark::arrow(c.topLeft() + QPointF(12, 48), c.topLeft() + QPointF(64, 14)); }},
        {"box", [](QRectF c) { return Mark::box(c.adjusted(14, 12, -14, -12)); }},
        {"highlight",
         [](QRectF c) {
             return Mark::highlight({c.topLeft() + QPointF(10, 40), c.topLeft() + QPointF(30, 20),
                                     c.topLeft() + QPointF(50, 40), c.topLeft() + QPointF(70, 22)});
         }},
        {"text", [](QRectF c) { return Mark::label(c.topLeft() + QPointF(8, 10), "Hi\nyou"); }},
        {"number", [](QRectF c) { return Mark::step(c.center(), 7); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto editor = canvas(480, 180);
        fillGrid(editor->document(), kind.make);
        markuptest::expectGolden(markuptest::rendered(*editor), QStringLiteral("kind-") + kind.name,
                                 antialiasing);
    }
}

TEST(MarkupRenderingTest, BlurredRegionsAreExactWithSeededNoise) {
    auto editor = canvas(480, 180);
    editor->document().setMarks({Mark::blur(QRectF(20, 20, 120, 40)), Mark::blur(QRectF(300, 140, -100, -60)),
                                 Mark::blur(QRectF(420, 100, 120, 60)),
                                 Mark::arrow(QPointF(60, 150), QPointF(90, 60))});
    // The arrow is listed before the last blur but lies over all of them.
    markuptest::expectGolden(markuptest::rendered(*editor), QStringLiteral("blur"), 0);
}

TEST(MarkupRenderingTest, CropAndBorderCases) {
    const struct {
        const char* name;
        BorderStyle style;
        bool cropTool;
    } cases[] = {
        {"crop-border-white", BorderStyle::white, false},
        {"crop-border-dark", BorderStyle::dark, false},
        {"crop-border-accent", BorderStyle::accent, false},
        {"crop-tool-active", BorderStyle::white, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = canvas(480, 180);
        editor->document().setMarks(
            {Mark::box(QRectF(120, 50, 120, 60)), Mark::label(QPointF(100, 10), "A note in the border")});
        editor->document().setCrop(QRectF(100, 40, 240, 100));
        editor->document().setBorder(40);
        editor->document().setBorderStyle(c.style);
        if (c.cropTool) editor->setTool(MarkupTool::crop);
        markuptest::expectGolden(markuptest::rendered(*editor), QString::fromUtf8(c.name), antialiasing);
    }
}

TEST(MarkupRenderingTest, TheMarkBeingTypedIsLeftOutButBlursAreNot) {
    auto editor = canvas(200, 100);
    Mark blur = Mark::blur(QRectF(0, 0, 100, 100));
    blur.id = "blur";
    Mark label = Mark::label(QPointF(120, 20), "Typed");
    label.id = "label";
    editor->document().setMarks({blur, label});
    QImage all(200, 100, QImage::Format_ARGB32_Premultiplied);
    all.fill(Qt::transparent);
    QImage without = all;
    {
        QPainter painter(&all);
        editor->picture().draw(painter);
    }
    {
        QPainter painter(&without);
        editor->picture().draw(painter, MarkupPicture::Framing::finished, QStringLiteral("label"));
    }
    EXPECT_NE(all, without);
    EXPECT_EQ(all.copy(0, 0, 100, 100), without.copy(0, 0, 100, 100)) << "the blur is drawn either way";
    EXPECT_EQ(without.copy(110, 0, 90, 100),
              editor->document().image().copy(110, 0, 90, 100).convertToFormat(all.format()));
}

TEST(MarkupRenderingTest, TheUnitFollowsTheLongerSide) {
    EXPECT_DOUBLE_EQ(markuptest::makeEditor(3400, 2000)->document().unit(), 10);
    EXPECT_DOUBLE_EQ(markuptest::makeEditor(600, 400)->document().unit(), 2.5);
    auto editor = markuptest::makeEditor(3400, 2000);
    editor->document().setCrop(QRectF(0, 0, 1700, 100));
    editor->setTool(MarkupTool::crop);
    EXPECT_DOUBLE_EQ(editor->document().unit(), 5) << "the crop tool does not change it";
}

}  // namespace
}  // namespace stashwell
