/*
 * Checks the markup window's controls against the editor behind them. Clicks go from a button to
 * the editor or the host, and changes made directly on the editor have to show in the buttons, the
 * hint and the strip that leadingElement names. Undo steps are counted throughout, since each user
 * action should be one step. The view is never shown on screen, so these tests ask isHidden, which
 * reads a control's own state.
 */
#include "views/markup/MarkupView.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "MarkupEditorRig.h"
#include "views/markup/MarkupSwatchButton.h"

namespace stashwell {
namespace {

using markuptest::EditorRig;

TEST(MarkupViewTest, AFreshDocumentOffersTheHintAndNoUndo) {
    EditorRig rig;
    EXPECT_EQ(rig.view->size(), QSize(760, 480));
    EXPECT_FALSE(rig.view->undoButton()->isEnabled());
    EXPECT_FALSE(rig.view->redoButton()->isEnabled());
    EXPECT_EQ(rig.view->leadingElement(), "hint");
    EXPECT_EQ(rig.view->hintText(), "Drag to draw an arrow · click a mark to move it");
    EXPECT_TRUE(rig.view->resetCropButton()->isHidden());
    EXPECT_TRUE(rig.view->toolButton(MarkupTool::arrow)->isChecked());
    EXPECT_TRUE(rig.view->colorButton(MarkupColor::red)->isChecked());
    // A size button marks the current size through isCurrent, where tools and colours use the
    // checked state.
    EXPECT_TRUE(rig.view->sizeButton(MarkSize::medium)->isCurrent());
    EXPECT_FALSE(rig.view->sizeButton(MarkSize::medium)->isCheckable()) << "sizes carry no selected trait";
}

TEST(MarkupViewTest, EveryControlHasANameAndATip) {
    EditorRig rig;
    QStringList names;
    for (QAbstractButton* button : rig.view->findChildren<QAbstractButton*>()) {
        // The tip is printed on failure, since a button without a name could not be told from the
        // others.
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->toolTip().toStdString();
        names.append(button->accessibleName());
    }
    // Each listed name has to exist, but further buttons are allowed. The paste button is left
    // out, because its name depends on the host.
    for (const char* name :
         {"Close",       "Select and move", "Arrow",      "Box",        "Text",  "Numbered step",
          "Blur",        "Highlighter",     "Crop",       "Red",        "White", "Thin",
          "Medium",      "Thick",           "Border",     "Undo",       "Redo",  "White border",
          "Dark border", "Accent border",   "Reset Crop", "Save & Copy"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(rig.view->borderSlider()->accessibleName(), "Border size");
    EXPECT_EQ(rig.view->toolButton(MarkupTool::arrow)->toolTip(), "Arrow (A)");
    EXPECT_EQ(rig.view->colorButton(MarkupColor::red)->toolTip(), "Red (1)");
    EXPECT_EQ(rig.view->undoButton()->toolTip(), "Undo (Ctrl+Z)");
    EXPECT_EQ(rig.view->redoButton()->toolTip(), "Redo (Ctrl+Shift+Z)");
}

TEST(MarkupViewTest, ButtonsDriveTheDocument) {
    EditorRig rig;
    rig.view->toolButton(MarkupTool::box)->click();
    EXPECT_EQ(rig.editor->tool(), MarkupTool::box);
    EXPECT_TRUE(rig.view->toolButton(MarkupTool::box)->isChecked());
    EXPECT_FALSE(rig.view->toolButton(MarkupTool::arrow)->isChecked());
    // A checkable button would normally switch off on a second click; the current tool has to stay
    // checked.
    rig.view->toolButton(MarkupTool::box)->click();
    EXPECT_TRUE(rig.view->toolButton(MarkupTool::box)->isChecked()) << "the current tool stays chosen";
    // With no mark yet, colour and size only set what the next mark will use and add no undo step.
    rig.view->colorButton(MarkupColor::blue)->click();
    rig.view->sizeButton(MarkSize::large)->click();
    EXPECT_EQ(rig.editor->color(), MarkupColor::blue);
    EXPECT_EQ(rig.editor->size(), MarkSize::large);
    // The shape names no colour; it takes the editor's blue, as the undo below shows.
    rig.editor->add(Mark::box(QRectF(10, 10, 50, 50)));
    EXPECT_TRUE(rig.view->undoButton()->isEnabled());
    // The added box is selected, so this click recolours it. The add and the recolouring make the
    // 2 steps.
    rig.view->colorButton(MarkupColor::green)->click();
    EXPECT_EQ(rig.editor->document().marks()[0].color, MarkupColor::green);
    EXPECT_EQ(rig.editor->document().undoStack().size(), 2);
    rig.view->undoButton()->click();
    EXPECT_EQ(rig.editor->document().marks()[0].color, MarkupColor::blue);
    EXPECT_TRUE(rig.view->redoButton()->isEnabled());
    rig.view->redoButton()->click();
    EXPECT_EQ(rig.editor->document().marks()[0].color, MarkupColor::green);
    // The host only records, so the view stays usable after the close and both clicks can be
    // checked in turn.
    rig.view->closeButton()->click();
    rig.view->saveButton()->click();
    EXPECT_EQ(rig.calls, QStringList({"close", "finish"}));
}

TEST(MarkupViewTest, BorderShowsItsControlsExceptWhileCropping) {
    EditorRig rig;
    rig.view->borderButton()->click();
    EXPECT_DOUBLE_EQ(rig.editor->document().border(), 144);
    EXPECT_EQ(rig.view->leadingElement(), "border");
    // The border is still 144 here, but the crop tool's hint takes the place of its controls.
    rig.view->toolButton(MarkupTool::crop)->click();
    EXPECT_EQ(rig.view->leadingElement(), "hint");
    EXPECT_EQ(rig.view->hintText(), "Drag to choose the part to keep · esc to cancel");
    rig.editor->cancelCrop();
    // A second click takes the border away again. On and off make 2 steps; choosing and cancelling
    // the crop added none.
    rig.view->borderButton()->click();
    EXPECT_EQ(rig.editor->document().border(), 0);
    EXPECT_EQ(rig.view->leadingElement(), "hint");
    EXPECT_EQ(rig.editor->document().undoStack().size(), 2);
    rig.editor->setConfirmingDiscard(true);
    EXPECT_EQ(rig.view->leadingElement(), "discard");
    // The mark is added on the editor, not through a button, so any such change has to withdraw
    // the discard warning.
    rig.editor->add(Mark::box(QRectF(1, 1, 20, 20)));
    EXPECT_EQ(rig.view->leadingElement(), "hint") << "a change ends the warning";
}

TEST(MarkupViewTest, TheStepHintCountsTheBadges) {
    EditorRig rig;
    rig.view->toolButton(MarkupTool::number)->click();
    EXPECT_EQ(rig.view->hintText(), "Click to drop step 1");
    rig.editor->add(Mark::step(QPointF(10, 10), 1));
    EXPECT_EQ(rig.view->hintText(), "Click to drop step 2");
    // The number is worked out from the marks, so undoing a badge gives its number back.
    rig.editor->undo();
    EXPECT_EQ(rig.view->hintText(), "Click to drop step 1");
}

TEST(MarkupViewTest, ASliderDragIsOneUndoStep) {
    EditorRig rig;
    rig.view->borderButton()->click();
    // Counted after the border was switched on, so the drag's own step stands apart and one undo
    // returns to 144.
    const qsizetype steps = rig.editor->document().undoStack().size();
    QSlider* slider = rig.view->borderSlider();
    // Holding the slider down joins the three values into one step; the release closes it. The
    // last value, 1000, stands for the widest border.
    slider->setSliderDown(true);
    for (int value : {100, 500, 1000}) slider->setValue(value);
    slider->setSliderDown(false);
    EXPECT_DOUBLE_EQ(rig.editor->document().border(), rig.editor->document().maxBorderWidth());
    EXPECT_EQ(rig.editor->document().undoStack().size(), steps + 1);
    rig.editor->undo();
    EXPECT_DOUBLE_EQ(rig.editor->document().border(), 144);
}

TEST(MarkupViewTest, BorderStylesAndResetCropAreUndoSteps) {
    EditorRig rig;
    rig.view->borderButton()->click();
    // White is the style already in use, so the 2 steps are the border and this click.
    rig.view->borderStyleButton(BorderStyle::white)->click();
    EXPECT_EQ(rig.editor->document().undoStack().size(), 2) << "even the current style adds a step";
    rig.view->borderStyleButton(BorderStyle::dark)->click();
    EXPECT_EQ(rig.editor->document().borderStyle(), BorderStyle::dark);
    EXPECT_TRUE(rig.view->borderStyleButton(BorderStyle::dark)->isCurrent());

    // The crop is applied without the crop tool, so a crop exists while its reset button stays
    // hidden.
    rig.editor->applyCrop(QRectF(0, 0, 600, 300));
    EXPECT_TRUE(rig.view->resetCropButton()->isHidden()) << "only while cropping";
    rig.view->toolButton(MarkupTool::crop)->click();
    EXPECT_FALSE(rig.view->resetCropButton()->isHidden());
    rig.view->resetCropButton()->click();
    EXPECT_FALSE(rig.editor->document().crop());
    // Resetting is a step like any other, so one undo brings the crop back.
    rig.editor->undo();
    EXPECT_TRUE(rig.editor->document().crop());
}

TEST(MarkupViewTest, ThePasteButtonNamesTheAppWhenPastingIsOffered) {
    EditorRig rig;
    EXPECT_TRUE(rig.view->pasteButton()->isHidden());
    rig.host->offered = true;
    // Changing the host's field tells the view nothing; the signal makes it ask again. Without a
    // target name the button falls back to "App".
    emit rig.host->pasteOfferChanged();
    EXPECT_FALSE(rig.view->pasteButton()->isHidden());
    EXPECT_EQ(rig.view->pasteButton()->accessibleName(), "Paste to App");
    rig.host->target = QStringLiteral("Mail");
    emit rig.host->pasteOfferChanged();
    EXPECT_EQ(rig.view->pasteButton()->accessibleName(), "Paste to Mail");
    // The paste button reaches finish with paste set to true, which the host records as "finish
    // paste".
    rig.view->pasteButton()->click();
    EXPECT_EQ(rig.calls, QStringList({"finish paste"}));
}

}  // namespace
}  // namespace stashwell
