#include "markup/MarkupEditor.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "MarkupTestDocuments.h"

namespace stashwell {
namespace {

using markuptest::makeEditor;

TEST(MarkupEditorTest, ANewDocumentStartsPlain) {
    auto editor = std::make_unique<MarkupEditor>(markuptest::plainScreenshot(10, 10), std::nullopt, 0.5);
    EXPECT_EQ(editor->tool(), MarkupTool::arrow);
    EXPECT_EQ(editor->color(), MarkupColor::red);
    EXPECT_EQ(editor->size(), MarkSize::medium);
    EXPECT_EQ(editor->document().borderStyle(), BorderStyle::white);
    EXPECT_TRUE(editor->document().marks().isEmpty());
    EXPECT_FALSE(editor->document().crop());
    EXPECT_EQ(editor->document().border(), 0);
    EXPECT_FALSE(editor->document().hasEdits());
    EXPECT_EQ(editor->document().pixelsPerPoint(), 1) << "below 1 is taken as 1";
}

TEST(MarkupEditorTest, UndoRedoAndANewStepEmptiesRedo) {
    auto editor = makeEditor();
    QSignalSpy history(&editor->document(), &MarkupDocument::historyChanged);
    const Mark box = editor->add(Mark::box(QRectF(1, 1, 10, 10)));
    EXPECT_EQ(editor->selectedID(), box.id);
    EXPECT_EQ(editor->document().marks()[0].color, MarkupColor::red);
    editor->undo();
    EXPECT_TRUE(editor->document().marks().isEmpty());
    EXPECT_FALSE(editor->selectedID()) << "undo drops a selection whose mark is gone";
    EXPECT_EQ(editor->document().redoStack().size(), 1);
    editor->deleteSelection();  // nothing selected: nothing happens
    EXPECT_EQ(editor->document().undoStack().size(), 0);
    editor->redo();
    EXPECT_EQ(editor->document().marks().size(), 1);
    editor->undo();
    editor->recordUndoStep();
    EXPECT_TRUE(editor->document().redoStack().isEmpty());
    EXPECT_GE(history.count(), 5);
}

TEST(MarkupEditorTest, UndoWhileTypingCommitsTheLabelFirst) {
    auto editor = makeEditor();
    editor->add(Mark::box(QRectF(1, 1, 10, 10)));
    editor->addText(QPointF(50, 50));
    ASSERT_TRUE(editor->editingTextID());
    editor->undo();  // the empty label goes, then the label's own step is undone
    EXPECT_FALSE(editor->editingTextID());
    EXPECT_EQ(editor->document().marks().size(), 1);
    EXPECT_EQ(editor->document().marks()[0].kind, Mark::Kind::box);
}

TEST(MarkupEditorTest, RetypingALabelMakesNoStepOfItsOwn) {
    auto editor = makeEditor();
    editor->addText(QPointF(5, 5));
    editor->setTextDraft("  First\n");
    editor->commitTextDraft();
    EXPECT_EQ(editor->document().marks()[0].text, "First") << "trimmed";
    EXPECT_EQ(editor->textDraft(), "  First\n") << "the draft keeps its value";
    const qsizetype steps = editor->document().undoStack().size();
    editor->beginTextEditing(editor->document().marks()[0]);
    editor->setTextDraft("Second");
    editor->commitTextDraft();
    EXPECT_EQ(editor->document().marks()[0].text, "Second");
    EXPECT_EQ(editor->document().undoStack().size(), steps);
    editor->undo();
    EXPECT_TRUE(editor->document().marks().isEmpty()) << "back to before the label was added";
    // A label that is typed empty goes.
    editor->addText(QPointF(5, 5));
    editor->commitTextDraft();
    EXPECT_TRUE(editor->document().marks().isEmpty());
    EXPECT_FALSE(editor->selectedID());
}

TEST(MarkupEditorTest, ColourAndSizeChangeTheSelectedMarkAsOneStep) {
    auto editor = makeEditor();
    editor->setColor(MarkupColor::blue);
    EXPECT_TRUE(editor->document().undoStack().isEmpty()) << "with no selection only the colour changes";
    editor->add(Mark::box(QRectF(1, 1, 10, 10)));
    EXPECT_EQ(editor->document().marks()[0].color, MarkupColor::blue);
    editor->setColor(MarkupColor::blue);
    EXPECT_EQ(editor->document().undoStack().size(), 1) << "the same colour adds no step";
    editor->setColor(MarkupColor::green);
    editor->setSize(MarkSize::large);
    EXPECT_EQ(editor->document().marks()[0].color, MarkupColor::green);
    EXPECT_EQ(editor->document().marks()[0].size, MarkSize::large);
    EXPECT_EQ(editor->document().undoStack().size(), 3);
}

TEST(MarkupEditorTest, CropsAreStandardisedClippedAndRounded) {
    const struct {
        QRectF dragged;
        std::optional<QRectF> crop;
        bool applied;
    } cases[] = {
        {QRectF(300, 200, -200, -100), QRectF(100, 100, 200, 100), true},  // bottom-right to top-left
        {QRectF(10.4, 10.6, 50.2, 50), QRectF(10, 10, 51, 51), true},      // outward to whole pixels
        {QRectF(-50, -50, 100, 100), QRectF(0, 0, 50, 50), true},          // clipped to the image
        {QRectF(0, 0, 7, 100), std::nullopt, false},                       // too narrow
        {QRectF(-10, -10, 2000, 2000), std::nullopt, true},                // the whole image: no crop
    };
    for (const auto& c : cases) {
        auto editor = makeEditor();
        editor->setTool(MarkupTool::highlight);
        editor->setTool(MarkupTool::crop);
        editor->setTool(MarkupTool::crop);
        editor->setPendingCrop(c.dragged);
        editor->applyCrop(c.dragged);
        EXPECT_FALSE(editor->pendingCrop());
        EXPECT_EQ(editor->document().crop(), c.crop) << c.dragged.x() << "," << c.dragged.y();
        EXPECT_EQ(editor->document().undoStack().size(), c.applied ? 1 : 0);
        EXPECT_EQ(editor->tool(), c.applied ? MarkupTool::highlight : MarkupTool::crop)
            << "back to the tool before the first choice of crop";
    }
}

TEST(MarkupEditorTest, ACropShrinksATooWideBorder) {
    auto editor = makeEditor();
    editor->toggleBorder();
    EXPECT_DOUBLE_EQ(editor->document().border(), 144);
    editor->setTool(MarkupTool::crop);
    EXPECT_EQ(editor->canvasRect(), QRectF(0, 0, 1200, 720)) << "cropping shows the whole image";
    editor->applyCrop(QRectF(0, 0, 100, 50));
    EXPECT_DOUBLE_EQ(editor->document().border(), 60);
    EXPECT_EQ(editor->canvasRect(), QRectF(-60, -60, 220, 170));
    EXPECT_DOUBLE_EQ(editor->document().unit(), 2.5);
}

TEST(MarkupEditorTest, BorderTogglesAsUndoSteps) {
    auto editor = makeEditor();
    editor->toggleBorder();
    EXPECT_DOUBLE_EQ(editor->document().border(), 144);
    EXPECT_TRUE(editor->document().hasEdits());
    editor->toggleBorder();
    EXPECT_EQ(editor->document().border(), 0);
    EXPECT_EQ(editor->document().undoStack().size(), 2);
    EXPECT_DOUBLE_EQ(editor->document().maxBorderWidth(), 720);
}

TEST(MarkupEditorTest, CancellingACropReturnsToTheToolBefore) {
    auto editor = makeEditor();
    editor->add(Mark::box(QRectF(1, 1, 10, 10)));
    editor->setTool(MarkupTool::highlight);
    editor->setTool(MarkupTool::crop);
    EXPECT_FALSE(editor->selectedID()) << "cropping clears the selection";
    editor->setPendingCrop(QRectF(0, 0, 50, 50));
    editor->cancelCrop();
    EXPECT_EQ(editor->tool(), MarkupTool::highlight);
    EXPECT_FALSE(editor->pendingCrop());
}

TEST(MarkupEditorTest, StepNumbersFollowTheLargest) {
    auto editor = makeEditor();
    EXPECT_EQ(editor->document().nextStepNumber(), 1);
    for (int n : {1, 2, 5}) editor->add(Mark::step(QPointF(10 * n, 10), n));
    EXPECT_EQ(editor->document().nextStepNumber(), 6);
    editor->setTool(MarkupTool::number);
    EXPECT_EQ(editor->toolHint(), "Click to drop step 6");
    editor->document().setMarks({});
    EXPECT_EQ(editor->document().nextStepNumber(), 1);
}

TEST(MarkupEditorTest, ACheckpointEndsTheDiscardConfirmationAndUnchangedOnesGo) {
    auto editor = makeEditor();
    editor->setConfirmingDiscard(true);
    editor->recordUndoStep();
    EXPECT_FALSE(editor->confirmingDiscard());
    editor->document().dropUnchangedCheckpoint();
    EXPECT_TRUE(editor->document().undoStack().isEmpty());
    editor->recordUndoStep();
    editor->document().setBorder(3);
    editor->document().dropUnchangedCheckpoint();
    EXPECT_EQ(editor->document().undoStack().size(), 1) << "a step that changed something stays";
}

TEST(MarkupEditorTest, SignalsOnlyForChanges) {
    auto editor = makeEditor();
    QSignalSpy tool(editor.get(), &MarkupEditor::toolChanged);
    QSignalSpy marks(&editor->document(), &MarkupDocument::marksChanged);
    editor->setTool(MarkupTool::arrow);
    EXPECT_EQ(tool.count(), 0);
    editor->setTool(MarkupTool::box);
    EXPECT_EQ(tool.count(), 1);
    const Mark box = editor->add(Mark::box(QRectF(1, 1, 10, 10)));
    editor->document().replaceMark(box);
    EXPECT_EQ(marks.count(), 1) << "the same mark put back changes nothing";
    editor->document().replaceMark(box.offsetBy(1, 0));
    EXPECT_EQ(marks.count(), 2);
}

}  // namespace
}  // namespace stashwell
