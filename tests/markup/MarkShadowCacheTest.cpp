#include <gtest/gtest.h>

#include <QPainter>

#include "MarkupTestDocuments.h"
#include "markup/MarkupEditor.h"

namespace stashwell {
namespace {

Mark withID(Mark mark, const char* id) {
    mark.id = QString::fromUtf8(id);
    return mark;
}

// The document drawn at half size, as the editor's canvas draws it.
QImage frame(MarkupEditor& editor, double scale = 0.5) {
    const QImage& screenshot = editor.document().image();
    QImage image(int(screenshot.width() * scale), int(screenshot.height() * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    editor.picture().draw(painter);
    return image;
}

TEST(MarkShadowCacheTest, UnchangedMarksKeepTheirShadowsAndAChangedOneIsRenderedAgain) {
    auto editor = markuptest::makeEditor(600, 400);
    const Mark box = withID(Mark::box(QRectF(40, 40, 160, 90)), "box");
    editor->document().setMarks({withID(Mark::arrow(QPointF(300, 300), QPointF(420, 200)), "arrow"), box,
                                 withID(Mark::step(QPointF(500, 80), 1), "step"),
                                 withID(Mark::label(QPointF(40, 300), "No shadow"), "label")});
    const MarkShadowCache& cache = editor->picture().shadows();

    const QImage first = frame(*editor);
    EXPECT_EQ(cache.renderCount(), 3) << "arrows, boxes and badges cast shadows; labels do not";
    EXPECT_EQ(frame(*editor), first);
    EXPECT_EQ(cache.renderCount(), 3) << "a frame with nothing changed blurs nothing";

    editor->recordUndoStep();
    editor->document().replaceMark(box.offsetBy(30, 20));
    const QImage moved = frame(*editor);
    EXPECT_EQ(cache.renderCount(), 4) << "only the moved box";
    EXPECT_NE(moved, first);

    editor->undo();
    EXPECT_EQ(frame(*editor), first) << "the undone move shows no stale shadow";
    EXPECT_EQ(cache.renderCount(), 5);
    editor->redo();
    EXPECT_EQ(frame(*editor), moved);
    EXPECT_EQ(cache.renderCount(), 6);

    editor->setSelectedID(QStringLiteral("box"));
    editor->setColor(MarkupColor::blue);
    frame(*editor);
    EXPECT_EQ(cache.renderCount(), 7) << "a recoloured mark";

    frame(*editor, 0.25);
    EXPECT_EQ(cache.renderCount(), 10) << "another scale renders every shadow";

    editor->deleteSelection();
    frame(*editor, 0.25);
    EXPECT_EQ(cache.size(), 2) << "a deleted mark's shadow is let go";
    EXPECT_EQ(cache.renderCount(), 10);
}

TEST(MarkShadowCacheTest, AFrameFromKeptShadowsEqualsOneDrawnAfresh) {
    const QList<Mark> marks = {withID(Mark::arrow(QPointF(60, 60), QPointF(260, 180)), "arrow"),
                               withID(Mark::box(QRectF(300, 100, 200, 120)), "box")};
    auto drawnTwice = markuptest::makeEditor();
    drawnTwice->document().setMarks(marks);
    frame(*drawnTwice);
    drawnTwice->document().setCrop(QRectF(0, 0, 1000, 600));  // another unit: thinner strokes and shadows
    auto fresh = markuptest::makeEditor();
    fresh->document().setMarks(marks);
    fresh->document().setCrop(QRectF(0, 0, 1000, 600));
    EXPECT_EQ(frame(*drawnTwice), frame(*fresh));
}

}  // namespace
}  // namespace stashwell
