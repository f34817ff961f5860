/*
 * Follows markup through the whole palette: the session in the model opens an image, PaletteView
 * shows an editor for it, and finishing or closing there goes back through the model. The tests
 * compare the commands the model sent and check that the view's editor is the session's own.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>

#include "foundation/PreferenceKeys.h"
#include "markup/MarkupEditor.h"
#include "support/qt/PaletteFixture.h"
#include "views/markup/MarkupCanvas.h"
#include "views/markup/MarkupView.h"
#include "views/panel/PaletteView.h"

namespace stashwell {
namespace {

using palettetest::PaletteFixture;

// The editor on show; one that went is hidden until it is deleted.
MarkupView* editorIn(PaletteView& view) {
    // isHidden reads the editor's own state; isVisible would also need the palette itself to be on
    // screen.
    for (MarkupView* editor : view.findChildren<MarkupView*>())
        if (!editor->isHidden()) return editor;
    return nullptr;
}

TEST(MarkupInPaletteTest, TheEditorTakesThePaletteAndFinishesThroughTheModel) {
    // Pasting is offered when the app is trusted and autoPaste is on; either one missing takes the
    // offer away.
    const struct {
        bool trusted, autoPaste, pasteOffered;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasteOffered ? "paste offered" : "paste not offered");
        PaletteFixture f;
        f.desktop.trusted = c.trusted;
        f.prefs.set(pref::autoPaste, c.autoPaste);
        const auto item = f.addImage("shot");
        RunningApplication mail;
        mail.name = QStringLiteral("Mail");
        f.show(mail);
        PaletteView view(f.model(), f.viewServices());
        f.model().markupSession().open(item);
        MarkupView* editor = editorIn(view);
        ASSERT_TRUE(editor);
        // The same object is expected, not an equal one, since edits made in the view have to land
        // in the session.
        EXPECT_EQ(&editor->editor(), f.model().markupSession().editor());
        EXPECT_EQ(editor->pasteButton()->isHidden(), !c.pasteOffered);
        EXPECT_EQ(editor->pasteButton()->accessibleName(), "Paste to Mail");
        // Return does what the screen offers: the paste when its button
        // shows, else Save & Copy.
        EXPECT_TRUE(f.press("return"));
        // Asserted, because the next line reads the first command and would run past an empty
        // list.
        ASSERT_EQ(f.commandNames(), QStringList({"markupDone"}));
        EXPECT_EQ(std::get<command::MarkupDone>(f.commands[0]).paste, c.pasteOffered);
        EXPECT_FALSE(editorIn(view));
    }
}

TEST(MarkupInPaletteTest, SaveAndCopyAndCloseAreTheModels) {
    PaletteFixture f;
    const auto item = f.addImage("shot");
    f.show();
    PaletteView view(f.model(), f.viewServices());
    f.model().markupSession().open(item);
    editorIn(view)->saveButton()->click();
    EXPECT_EQ(f.commandNames(), QStringList({"markupDone"}));
    EXPECT_FALSE(std::get<command::MarkupDone>(f.commands[0]).paste);
    // The session can open the same image again after a finish. Closing then has to clear the
    // editor from the session as well as from the view.
    f.model().markupSession().open(item);
    editorIn(view)->closeButton()->click();
    EXPECT_FALSE(f.model().markupSession().editor());
    EXPECT_FALSE(editorIn(view));
}

TEST(MarkupInPaletteTest, AnotherImageOpenedOverTheEditorGetsAnEditorOfItsOwn) {
    PaletteFixture f;
    const auto first = f.addImage("first");
    const auto second = f.addImage("second");
    f.show();
    PaletteView view(f.model(), f.viewServices());
    f.model().markupSession().open(first);
    // The first editor is still open here. It may linger as a hidden child, so editorIn has to
    // find the one made for the second image.
    f.model().markupSession().open(second);
    MarkupView* editor = editorIn(view);
    ASSERT_TRUE(editor);
    EXPECT_EQ(&editor->editor(), f.model().markupSession().editor());
    EXPECT_EQ(f.model().markupSession().editor()->document().source()->id, second.id);
    editor->toolButton(MarkupTool::box)->click();  // the editor drives the open document
    EXPECT_EQ(f.model().markupSession().editor()->tool(), MarkupTool::box);
}

}  // namespace
}  // namespace stashwell
