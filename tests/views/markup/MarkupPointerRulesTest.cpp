/*
 * Checks how presses, drags and releases become marks, moves, resizes, crops and label edits. A
 * Gesture is played through Rig::run, which feeds MarkupPointerRules the way a pointer would; the
 * outcome is then read from the editor's document and its undo stack. Gestures are in view points
 * and marks in image pixels, so expected values are twice the gesture's. Time comes from a fake
 * clock, which lets the double click cases set their own gaps.
 */
#include "views/markup/MarkupPointerRules.h"

#include <gtest/gtest.h>

#include <QImage>

#include "markup/MarkupEditor.h"
#include "platform/fake/FakeClock.h"

namespace stashwell {
namespace {

// A 1200 × 720 screenshot shown at half size from the image's origin: view
// point v is image point 2v.
constexpr double scale = 0.5;

// With only a press given, it is a click: nothing moves and the release falls on the press.
struct Gesture {
    QPointF press;                                  // view points
    QList<QPointF> moves = {};                      // view points
    std::optional<QPointF> release = std::nullopt;  // the last move, or the press
};

// The rules work on this editor and clock, so both are declared first and destroyed last.
struct Rig {
    FakeClock clock;
    std::unique_ptr<MarkupEditor> editor;
    std::unique_ptr<MarkupPointerRules> rules;

    Rig() {
        QImage image(1200, 720, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        editor = std::make_unique<MarkupEditor>(image, std::nullopt, 2);
        rules = std::make_unique<MarkupPointerRules>(*editor, clock);
    }
    void run(const Gesture& g) {
        // The press itself is reported as a drag that has not moved yet; that first call is where
        // a gesture begins.
        rules->dragChanged(g.press, g.press, scale, QPointF());
        QPointF last = g.press;
        for (QPointF p : g.moves) {
            rules->dragChanged(g.press, p, scale, QPointF());
            last = p;
        }
        // The end takes the distance from the press, not a position: a release at (60, 40) after a
        // press at (10, 10) passes (50, 30).
        rules->dragEnded(g.release.value_or(last) - g.press);
    }
    Mark add(const Mark& shape) { return editor->add(shape); }
};

TEST(MarkupPointerRulesTest, DrawingToolsDrawPastTheThreshold) {
    // The threshold has to be exceeded, not just reached: 10 to 13 is 3 points and stays a click,
    // while 10 to 13.5 starts an arrow.
    const struct {
        MarkupTool tool;
        Gesture gesture;
        std::optional<Mark::Kind> drawn;
    } cases[] = {
        {MarkupTool::arrow, {{10, 10}, {{13, 10}}}, std::nullopt},  // exactly 3 points: a click
        {MarkupTool::arrow, {{10, 10}, {{13.5, 10}, {60, 40}}}, Mark::Kind::arrow},
        {MarkupTool::box, {{10, 10}, {{60, 40}}}, Mark::Kind::box},
        {MarkupTool::blur, {{10, 10}, {{60, 40}}}, Mark::Kind::blur},
        {MarkupTool::highlight, {{10, 10}, {{20, 10}}}, Mark::Kind::highlight},
        {MarkupTool::select, {{10, 10}, {{60, 40}}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(markupToolRawValue(c.tool).toStdString());
        Rig rig;
        rig.editor->setTool(c.tool);
        rig.run(c.gesture);
        ASSERT_EQ(rig.editor->document().marks().size(), c.drawn ? 1 : 0);
        EXPECT_EQ(rig.editor->document().undoStack().size(), c.drawn ? 1 : 0);
        if (c.drawn) {
            EXPECT_EQ(rig.editor->document().marks()[0].kind, *c.drawn);
            // A new mark is left selected, so the next drag on it moves it instead of drawing
            // again.
            EXPECT_EQ(rig.editor->selectedID(), rig.editor->document().marks()[0].id);
        }
    }
}

TEST(MarkupPointerRulesTest, ShapesFollowThePointerInImagePixels) {
    Rig rig;
    rig.editor->setTool(MarkupTool::box);
    // Dragged up and to the left, from image point (120, 80) to (20, 20). The rectangle still has
    // to come out with a positive size, 100 × 60.
    rig.run({{60, 40}, {{30, 20}, {10, 10}}});
    EXPECT_EQ(rig.editor->document().marks()[0].rect, QRectF(20, 20, 100, 60))
        << "standardised, in image pixels";
    Rig arrow;
    // An arrow keeps just its two ends: the corner at (50, 10) leaves no trace.
    arrow.run({{10, 10}, {{50, 10}, {50, 30}}});
    EXPECT_EQ(arrow.editor->document().marks()[0].start, QPointF(20, 20));
    EXPECT_EQ(arrow.editor->document().marks()[0].end, QPointF(100, 60));
}

TEST(MarkupPointerRulesTest, AHighlightStrokeTakesPointsTwoViewPointsApart) {
    Rig rig;
    rig.editor->setTool(MarkupTool::highlight);
    // Distance is measured from the last point kept, not the last one seen: 16 is only 1 from 15
    // but 2 from 14, so it is taken.
    rig.run({{10, 10}, {{14, 10}, {15, 10}, {16, 10}, {18.5, 10}}});
    // Press and the point where the threshold passed, then 16 (2 from 14)
    // and 18.5; 15 was too near.
    EXPECT_EQ(rig.editor->document().marks()[0].points,
              (QList<QPointF>{{20, 20}, {28, 20}, {32, 20}, {37, 20}}));
}

TEST(MarkupPointerRulesTest, ClicksOnEmptyPlacesByTool) {
    const struct {
        MarkupTool tool;
        qsizetype marks;
        qsizetype undo;
    } cases[] = {
        {MarkupTool::number, 1, 1}, {MarkupTool::text, 1, 1},   {MarkupTool::crop, 0, 0},
        {MarkupTool::arrow, 0, 0},  {MarkupTool::select, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(markupToolRawValue(c.tool).toStdString());
        Rig rig;
        rig.editor->setTool(c.tool);
        rig.run({{50, 50}});
        EXPECT_EQ(rig.editor->document().marks().size(), c.marks);
        EXPECT_EQ(rig.editor->document().undoStack().size(), c.undo);
        // The tool stays chosen after a click, so several steps or labels can be placed in a row.
        EXPECT_EQ(rig.editor->tool(), c.tool);
    }
    Rig steps;
    steps.editor->setTool(MarkupTool::number);
    steps.run({{50, 50}, {{80, 80}}});  // press-drag-release drops the badge at the press
    steps.run({{10, 10}});
    EXPECT_EQ(steps.editor->document().marks()[0].point, QPointF(100, 100));
    // The number comes from the badges already there: one exists, so this one is 2.
    EXPECT_EQ(steps.editor->document().marks()[1].number, 2);
    Rig label;
    label.editor->setTool(MarkupTool::text);
    label.run({{50, 50}});
    EXPECT_EQ(label.editor->editingTextID(), label.editor->document().marks()[0].id);
}

TEST(MarkupPointerRulesTest, AShortMoveIsAClickAndLeavesNoStep) {
    Rig rig;
    rig.add(Mark::box(QRectF(100, 100, 100, 100)));  // selected
    // Counted after the add, which is a step of its own.
    const qsizetype steps = rig.editor->document().undoStack().size();
    // The press is at the box's centre, image point (150, 150). The move of (2, 1) is about 2.2
    // points long, under the threshold of 3.
    rig.run({{75, 75}, {{77, 76}}});
    EXPECT_EQ(rig.editor->document().marks()[0].rect, QRectF(100, 100, 100, 100)) << "put back exactly";
    EXPECT_EQ(rig.editor->document().undoStack().size(), steps);
    // 10 view points are 20 image pixels, so the left edge goes from 100 to 120. The arrow tool is
    // still active, yet the selected box moves.
    rig.run({{75, 75}, {{85, 75}}});
    EXPECT_EQ(rig.editor->document().marks()[0].rect, QRectF(120, 100, 100, 100));
    EXPECT_EQ(rig.editor->document().undoStack().size(), steps + 1) << "a move is one step";
}

TEST(MarkupPointerRulesTest, DrawingOnAnUnselectedMarkDrawsAndOnTheSelectedOneMoves) {
    Rig rig;
    rig.editor->setTool(MarkupTool::box);
    rig.add(Mark::box(QRectF(100, 100, 100, 100)));
    rig.editor->setSelectedID(std::nullopt);
    // The press is inside the old box, but that box is not selected, so a box from (150, 150) to
    // (240, 240) is drawn.
    rig.run({{75, 75}, {{120, 120}}});
    EXPECT_EQ(rig.editor->document().marks().size(), 2) << "a new box over the old one";
    // Image point (194, 194) lies in both boxes. The selected one takes the drag and moves 20
    // pixels to the right.
    rig.run({{97, 97}, {{107, 97}}});  // the new box is selected: it moves
    EXPECT_EQ(rig.editor->document().marks().size(), 2);
    EXPECT_EQ(rig.editor->document().marks()[1].rect, QRectF(170, 150, 90, 90));
}

TEST(MarkupPointerRulesTest, HandlesWinOverMarksOnTopAndFlipBoxes) {
    Rig rig;
    rig.editor->setTool(MarkupTool::select);
    const Mark lower = rig.add(Mark::box(QRectF(100, 100, 100, 100)));
    rig.add(Mark::box(QRectF(150, 150, 100, 100)));
    rig.editor->setSelectedID(lower.id);
    // The selected box's corner lies inside the upper box, yet the handle gets the press. The
    // opposite corner (100, 100) stays put, so dragging past it leaves a box from (80, 80) to
    // (100, 100).
    rig.run({{100, 100}, {{40, 40}}});  // corner 2 (200, 200) to (80, 80): flips
    EXPECT_EQ(rig.editor->document().marks()[0].rect, QRectF(80, 80, 20, 20));
    EXPECT_EQ(rig.editor->document().marks()[1].rect, QRectF(150, 150, 100, 100));
    const qsizetype steps = rig.editor->document().undoStack().size();
    // The press is on the corner just dragged to (80, 80). Unlike a short move, a resize keeps the
    // step it began with.
    rig.run({{40, 40}});  // a resize that changes nothing keeps its step
    EXPECT_EQ(rig.editor->document().undoStack().size(), steps + 1);
    Rig arrow;
    arrow.add(Mark::arrow(QPointF(20, 20), QPointF(200, 20)));
    // The press is on the arrow's end, image point (200, 20); dragging it 40 view points down puts
    // it at (200, 100).
    arrow.run({{100, 10}, {{100, 50}}});
    EXPECT_EQ(arrow.editor->document().marks()[0].end, QPointF(200, 100));
}

TEST(MarkupPointerRulesTest, CropDragsChooseTheCropAndNeverTouchMarks) {
    Rig rig;
    rig.add(Mark::box(QRectF(100, 100, 100, 100)));
    rig.editor->setTool(MarkupTool::crop);
    // The calls are made by hand instead of through run, so the pending crop can be read before
    // the release.
    rig.rules->dragChanged({10, 10}, {10, 10}, scale, QPointF());
    rig.rules->dragChanged({10, 10}, {2, 3}, scale, QPointF());
    EXPECT_EQ(rig.editor->pendingCrop(), QRectF(4, 6, 16, 14)) << "shown unclipped while dragging";
    rig.rules->dragEnded({-8, -7});
    EXPECT_EQ(rig.editor->document().crop(), QRectF(4, 6, 16, 14));
    // A finished crop hands back to the arrow tool.
    EXPECT_EQ(rig.editor->tool(), MarkupTool::arrow);
    EXPECT_EQ(rig.editor->document().marks()[0].rect, QRectF(100, 100, 100, 100));

    Rig small;
    small.editor->setTool(MarkupTool::crop);
    // 3 × 3 view points pass the drag threshold but make only 6 × 6 image pixels.
    small.run({{10, 10}, {{13, 13}}});
    EXPECT_FALSE(small.editor->document().crop());
    EXPECT_EQ(small.editor->tool(), MarkupTool::crop) << "under 8 × 8 pixels the crop tool stays";
    // In image pixels this runs from (-20, -20) to (1400, 1000), past every edge of the 1200 × 720
    // image.
    small.run({{-10, -10}, {{700, 500}}});
    EXPECT_FALSE(small.editor->document().crop()) << "the whole image is no crop";
    EXPECT_EQ(small.editor->document().undoStack().size(), 1);
}

TEST(MarkupPointerRulesTest, LabelsOpenForEditingByTheRules) {
    Rig rig;
    rig.editor->setTool(MarkupTool::arrow);
    const Mark label = rig.add(Mark::label(QPointF(100, 100), "Note"));
    rig.editor->setSelectedID(std::nullopt);
    // View point (52, 52) is image point (104, 104), just inside the label's text.
    rig.run({{52, 52}});
    EXPECT_EQ(rig.editor->selectedID(), label.id) << "the first click selects";
    EXPECT_FALSE(rig.editor->editingTextID());
    // A long wait rules out a double click, so the edit below can only come from the label being
    // selected already.
    rig.clock.advance(5);
    rig.run({{52, 52}});
    EXPECT_EQ(rig.editor->editingTextID(), label.id)
        << "a click on the selected label edits it, however late";

    Rig twice;
    twice.editor->setTool(MarkupTool::box);
    const Mark other = twice.add(Mark::label(QPointF(100, 100), "Note"));
    twice.editor->setSelectedID(std::nullopt);
    twice.run({{52, 52}});
    // The selection is cleared between the clicks, so only their closeness in time can open the
    // label.
    twice.editor->setSelectedID(std::nullopt);
    twice.clock.advance(0.3);
    twice.run({{52, 52}});
    EXPECT_EQ(twice.editor->editingTextID(), other.id) << "a double click on an unselected label";
    // The edit has to end first; a press while typing would end the label instead of counting as a
    // plain click.
    twice.editor->commitTextDraft();
    twice.editor->setSelectedID(std::nullopt);
    twice.run({{52, 52}});
    twice.editor->setSelectedID(std::nullopt);
    twice.clock.advance(0.5);
    twice.run({{52, 52}});
    EXPECT_FALSE(twice.editor->editingTextID()) << "too slow for a double click";
}

TEST(MarkupPointerRulesTest, APressWhileTypingEndsTheLabel) {
    Rig rig;
    rig.editor->setTool(MarkupTool::arrow);
    rig.editor->addText(QPointF(10, 10));
    // This drag is long enough for an arrow, but the press is spent on ending the label.
    rig.run({{200, 200}, {{300, 300}}});
    EXPECT_TRUE(rig.editor->document().marks().isEmpty())
        << "the empty label goes and the press draws nothing";
    Rig text;
    text.editor->setTool(MarkupTool::text);
    text.editor->addText(QPointF(10, 10));
    text.editor->setTextDraft("Kept");
    // With the text tool the same press does both: it keeps the typed label and starts another.
    text.run({{200, 200}});
    ASSERT_EQ(text.editor->document().marks().size(), 2);
    EXPECT_EQ(text.editor->document().marks()[0].text, "Kept");
    EXPECT_EQ(text.editor->editingTextID(), text.editor->document().marks()[1].id)
        << "then a new label at the press";
}

}  // namespace
}  // namespace stashwell
