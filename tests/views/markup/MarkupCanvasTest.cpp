/*
 * Checks the canvas that shows the screenshot: how it scales, how it turns pointer positions into
 * image pixels, and how it places a text field over a label. The tests drive real widgets through
 * EditorRig and read the outcome from the editor's document, so they cover the whole path from an
 * input event to a stored mark.
 */
#include "views/markup/MarkupCanvas.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "MarkupEditorRig.h"

namespace stashwell {
namespace {

using markuptest::EditorRig;

TEST(MarkupCanvasTest, TheScaleFitsWithMarginsAndLimits) {
    const struct {
        QSizeF area;
        QRectF canvas;
        double pixelsPerPoint, scale;
    } cases[] = {
        {{5000, 5000}, {0, 0, 1000, 500}, 2, 0.75},  // never above 1.5 × natural size
        {{760, 386}, {0, 0, 1200, 720}, 2, 358.0 / 720},
        {{28, 400}, {0, 0, 100, 100}, 1, 0.01},  // no room: the floor
        {{100, 100}, {0, 0, 0.5, 0.5}, 1, 1.5},  // a tiny canvas divides by 1
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(MarkupCanvas::fitScale(c.area, c.canvas, c.pixelsPerPoint), c.scale)
            << c.area.width();
}

TEST(MarkupCanvasTest, DraggingWithThePointerDrawsInImagePixels) {
    EditorRig rig;
    MarkupCanvas* canvas = rig.view->canvas();
    rig.view->show();
    const QPoint from = canvas->toView(QPointF(100, 100)).toPoint();
    const QPoint to = canvas->toView(QPointF(500, 300)).toPoint();
    // No tool is chosen, so the arrow that the editor starts with is drawn.
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, (from + to) / 2);
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    ASSERT_EQ(rig.editor->document().marks().size(), 1);
    const Mark arrow = rig.editor->document().marks()[0];
    EXPECT_EQ(arrow.kind, Mark::Kind::arrow);
    // The view points were rounded to whole numbers, which shifts them by up to half a point; at a
    // scale of 0.5 that is one image pixel, so exact equality cannot be asked for.
    EXPECT_NEAR(arrow.start.x(), 100, 2.1);
    EXPECT_NEAR(arrow.end.y(), 300, 2.1);
    EXPECT_EQ(rig.editor->document().undoStack().size(), 1);
}

TEST(MarkupCanvasTest, ALabelIsTypedInAFieldWhereItIsDrawn) {
    EditorRig rig;
    rig.view->show();
    MarkupCanvas* canvas = rig.view->canvas();
    rig.editor->setTool(MarkupTool::text);
    rig.editor->addText(QPointF(200, 100));
    QLineEdit* field = canvas->textField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholderText(), "Type here");
    EXPECT_EQ(field->pos(), (canvas->toView(QPointF(200, 100)) - QPointF(2, 2)).toPoint());
    EXPECT_GE(field->width(), 80);
    QTest::keyClicks(field, "Hello");
    EXPECT_EQ(rig.editor->textDraft(), "Hello");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(rig.editor->editingTextID());
    EXPECT_EQ(rig.editor->document().marks()[0].text, "Hello");
    EXPECT_FALSE(canvas->textField());
    // Opening the finished label again has to bring the field back.
    rig.editor->beginTextEditing(rig.editor->document().marks()[0]);
    rig.editor->setTextDraft(QString(400, QChar('W')));
    EXPECT_EQ(canvas->textField()->width(), 680) << "a long line stops growing";
    // The marks are replaced in the document without ending the edit first, so the canvas has to
    // notice by itself that the label went.
    rig.editor->document().setMarks({});
    EXPECT_FALSE(canvas->textField()) << "no field for a label that is gone";
}

TEST(MarkupCanvasTest, TheCanvasIsOneNamedElement) {
    EditorRig rig;
    EXPECT_EQ(rig.view->canvas()->accessibleName(), "Screenshot being marked up");
}

}  // namespace
}  // namespace stashwell
