#include "markup/MarkupDocument.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "MarkupTestDocuments.h"

namespace stashwell {
namespace {

using markuptest::makeDocument;

TEST(MarkupDocumentTest, ANewDocumentStartsPlain) {
    auto doc = std::make_unique<MarkupDocument>(markuptest::plainScreenshot(10, 10), std::nullopt, 0.5);
    EXPECT_EQ(doc->tool(), MarkupTool::arrow);
    EXPECT_EQ(doc->color(), MarkupColor::red);
    EXPECT_EQ(doc->size(), MarkSize::medium);
    EXPECT_EQ(doc->borderStyle(), BorderStyle::white);
    EXPECT_TRUE(doc->marks().isEmpty());
    EXPECT_FALSE(doc->crop());
    EXPECT_EQ(doc->border(), 0);
    EXPECT_FALSE(doc->hasEdits());
    EXPECT_EQ(doc->pixelsPerPoint(), 1) << "below 1 is taken as 1";
}

TEST(MarkupDocumentTest, TheUndoStackKeepsTheNewest200) {
    auto doc = makeDocument();
    for (int i = 0; i < 201; ++i) {
        doc->setBorder(i);
        doc->checkpoint();
    }
    ASSERT_EQ(doc->undoStack().size(), 200);
    EXPECT_EQ(doc->undoStack().first().border, 1) << "the oldest is gone";
}

TEST(MarkupDocumentTest, UndoRedoAndANewStepEmptiesRedo) {
    auto doc = makeDocument();
    QSignalSpy history(doc.get(), &MarkupDocument::historyChanged);
    const Mark box = doc->add(Mark::box(QRectF(1, 1, 10, 10)));
    EXPECT_EQ(doc->selectedID(), box.id);
    EXPECT_EQ(doc->marks()[0].color, MarkupColor::red);
    doc->undo();
    EXPECT_TRUE(doc->marks().isEmpty());
    EXPECT_FALSE(doc->selectedID()) << "undo drops a selection whose mark is gone";
    EXPECT_EQ(doc->redoStack().size(), 1);
    doc->deleteSelection();  // nothing selected: nothing happens
    EXPECT_EQ(doc->undoStack().size(), 0);
    doc->redo();
    EXPECT_EQ(doc->marks().size(), 1);
    doc->undo();
    doc->checkpoint();
    EXPECT_TRUE(doc->redoStack().isEmpty());
    EXPECT_GE(history.count(), 5);
}

TEST(MarkupDocumentTest, UndoWhileTypingCommitsTheLabelFirst) {
    auto doc = makeDocument();
    doc->add(Mark::box(QRectF(1, 1, 10, 10)));
    doc->addText(QPointF(50, 50));
    ASSERT_TRUE(doc->editingTextID());
    doc->undo();  // the empty label goes, then the label's own step is undone
    EXPECT_FALSE(doc->editingTextID());
    EXPECT_EQ(doc->marks().size(), 1);
    EXPECT_EQ(doc->marks()[0].kind, Mark::Kind::box);
}

TEST(MarkupDocumentTest, RetypingALabelMakesNoStepOfItsOwn) {
    auto doc = makeDocument();
    doc->addText(QPointF(5, 5));
    doc->setTextDraft("  First\n");
    doc->commitTextDraft();
    EXPECT_EQ(doc->marks()[0].text, "First") << "trimmed";
    EXPECT_EQ(doc->textDraft(), "  First\n") << "the draft keeps its value";
    const qsizetype steps = doc->undoStack().size();
    doc->beginTextEditing(doc->marks()[0]);
    doc->setTextDraft("Second");
    doc->commitTextDraft();
    EXPECT_EQ(doc->marks()[0].text, "Second");
    EXPECT_EQ(doc->undoStack().size(), steps);
    doc->undo();
    EXPECT_TRUE(doc->marks().isEmpty()) << "back to before the label was added";
    // A label that is typed empty goes.
    doc->addText(QPointF(5, 5));
    doc->commitTextDraft();
    EXPECT_TRUE(doc->marks().isEmpty());
    EXPECT_FALSE(doc->selectedID());
}

TEST(MarkupDocumentTest, ColourAndSizeChangeTheSelectedMarkAsOneStep) {
    auto doc = makeDocument();
    doc->setColor(MarkupColor::blue);
    EXPECT_TRUE(doc->undoStack().isEmpty()) << "with no selection only the colour changes";
    doc->add(Mark::box(QRectF(1, 1, 10, 10)));
    EXPECT_EQ(doc->marks()[0].color, MarkupColor::blue);
    doc->setColor(MarkupColor::blue);
    EXPECT_EQ(doc->undoStack().size(), 1) << "the same colour adds no step";
    doc->setColor(MarkupColor::green);
    doc->setSize(MarkSize::large);
    EXPECT_EQ(doc->marks()[0].color, MarkupColor::green);
    EXPECT_EQ(doc->marks()[0].size, MarkSize::large);
    EXPECT_EQ(doc->undoStack().size(), 3);
}

TEST(MarkupDocumentTest, CropsAreStandardisedClippedAndRounded) {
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
        auto doc = makeDocument();
        doc->setTool(MarkupTool::highlight);
        doc->setTool(MarkupTool::crop);
        doc->setTool(MarkupTool::crop);
        doc->setPendingCrop(c.dragged);
        doc->applyCrop(c.dragged);
        EXPECT_FALSE(doc->pendingCrop());
        EXPECT_EQ(doc->crop(), c.crop) << c.dragged.x() << "," << c.dragged.y();
        EXPECT_EQ(doc->undoStack().size(), c.applied ? 1 : 0);
        EXPECT_EQ(doc->tool(), c.applied ? MarkupTool::highlight : MarkupTool::crop)
            << "back to the tool before the first choice of crop";
    }
}

TEST(MarkupDocumentTest, ACropShrinksATooWideBorder) {
    auto doc = makeDocument();
    doc->toggleBorder();
    EXPECT_DOUBLE_EQ(doc->border(), 144);
    doc->setTool(MarkupTool::crop);
    EXPECT_EQ(doc->canvasRect(), QRectF(0, 0, 1200, 720)) << "cropping shows the whole image";
    doc->applyCrop(QRectF(0, 0, 100, 50));
    EXPECT_DOUBLE_EQ(doc->border(), 60);
    EXPECT_EQ(doc->canvasRect(), QRectF(-60, -60, 220, 170));
    EXPECT_DOUBLE_EQ(doc->unit(), 2.5);
}

TEST(MarkupDocumentTest, BorderTogglesAsUndoSteps) {
    auto doc = makeDocument();
    doc->toggleBorder();
    EXPECT_DOUBLE_EQ(doc->border(), 144);
    EXPECT_TRUE(doc->hasEdits());
    doc->toggleBorder();
    EXPECT_EQ(doc->border(), 0);
    EXPECT_EQ(doc->undoStack().size(), 2);
    EXPECT_DOUBLE_EQ(doc->maxBorderWidth(), 720);
}

TEST(MarkupDocumentTest, CancellingACropReturnsToTheToolBefore) {
    auto doc = makeDocument();
    doc->add(Mark::box(QRectF(1, 1, 10, 10)));
    doc->setTool(MarkupTool::highlight);
    doc->setTool(MarkupTool::crop);
    EXPECT_FALSE(doc->selectedID()) << "cropping clears the selection";
    doc->setPendingCrop(QRectF(0, 0, 50, 50));
    doc->cancelCrop();
    EXPECT_EQ(doc->tool(), MarkupTool::highlight);
    EXPECT_FALSE(doc->pendingCrop());
}

TEST(MarkupDocumentTest, StepNumbersFollowTheLargest) {
    auto doc = makeDocument();
    EXPECT_EQ(doc->nextStepNumber(), 1);
    for (int n : {1, 2, 5}) doc->add(Mark::step(QPointF(10 * n, 10), n));
    EXPECT_EQ(doc->nextStepNumber(), 6);
    doc->setTool(MarkupTool::number);
    EXPECT_EQ(doc->toolHint(), "Click to drop step 6");
    doc->setMarks({});
    EXPECT_EQ(doc->nextStepNumber(), 1);
}

TEST(MarkupDocumentTest, ACheckpointEndsTheDiscardConfirmationAndUnchangedOnesGo) {
    auto doc = makeDocument();
    doc->setConfirmingDiscard(true);
    doc->checkpoint();
    EXPECT_FALSE(doc->confirmingDiscard());
    doc->dropUnchangedCheckpoint();
    EXPECT_TRUE(doc->undoStack().isEmpty());
    doc->checkpoint();
    doc->setBorder(3);
    doc->dropUnchangedCheckpoint();
    EXPECT_EQ(doc->undoStack().size(), 1) << "a step that changed something stays";
}

TEST(MarkupDocumentTest, SignalsOnlyForChanges) {
    auto doc = makeDocument();
    QSignalSpy tool(doc.get(), &MarkupDocument::toolChanged);
    QSignalSpy marks(doc.get(), &MarkupDocument::marksChanged);
    doc->setTool(MarkupTool::arrow);
    EXPECT_EQ(tool.count(), 0);
    doc->setTool(MarkupTool::box);
    EXPECT_EQ(tool.count(), 1);
    const Mark box = doc->add(Mark::box(QRectF(1, 1, 10, 10)));
    doc->replaceMark(box);
    EXPECT_EQ(marks.count(), 1) << "the same mark put back changes nothing";
    doc->replaceMark(box.offsetBy(1, 0));
    EXPECT_EQ(marks.count(), 2);
}

}  // namespace
}  // namespace stashwell
