#include "palette/MarkupSession.h"

#include <gtest/gtest.h>

#include "markup/MarkupEditor.h"
#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

// The palette around the session, recording what the session asks of it.
struct RecordingPalette final : MarkupSession::Palette {
    void showFailure(const QString& text) override { calls << "toast " + text; }
    void settlePendingEdit() override { calls << "settle"; }
    void showEditor(bool shown) override { calls << (shown ? "show editor" : "hide editor"); }
    void focusSearchField() override { calls << "focus"; }
    void send(const PaletteCommand& command) override {
        calls << QString::fromStdString(commandName(command));
    }
    bool pastingAllowed() const override { return allowed; }
    std::optional<QString> targetAppName() const override { return QStringLiteral("Mail"); }

    QStringList calls;
    bool allowed = true;
};

// A session on the fixture's services, built without the palette model.
struct Session {
    PaletteFixture f;
    RecordingPalette palette;
    MarkupSession session{{*f.images, f.prefs, f.clock, f.timeSaved}, palette};
    int editorChanges = 0;
    int offerChanges = 0;

    Session() {
        QObject::connect(&session, &MarkupSession::editorChanged, [this] { ++editorChanges; });
        QObject::connect(&session, &MarkupSession::pasteOfferChanged, [this] { ++offerChanges; });
    }
};

}  // namespace

TEST(MarkupSessionTest, TheEditorIsAnnouncedOnlyWhenItChanges) {
    Session s;
    s.session.close();  // nothing open: nothing to announce
    EXPECT_EQ(s.editorChanges, 0);
    EXPECT_EQ(s.palette.calls, QStringList({"hide editor", "focus"}));

    s.palette.calls.clear();
    s.session.open(s.f.addText("words"));  // not an image: ignored
    EXPECT_EQ(s.editorChanges, 0);
    EXPECT_TRUE(s.palette.calls.isEmpty());

    s.session.open(s.f.addImage("shot"));
    EXPECT_EQ(s.editorChanges, 1);
    ASSERT_TRUE(s.session.editor());
    EXPECT_EQ(s.palette.calls, QStringList({"settle", "show editor"}));

    s.palette.calls.clear();
    EXPECT_TRUE(s.session.handleKey(key("ctrl+s")));
    EXPECT_EQ(s.editorChanges, 2);
    EXPECT_FALSE(s.session.editor());
    EXPECT_EQ(s.palette.calls, QStringList({"hide editor", "markupDone"}));
    EXPECT_EQ(s.f.timeSaved.count(TimeSavedTracker::Event::markup), 1);
}

TEST(MarkupSessionTest, ThePasteOfferFollowsThePaletteAndTheSetting) {
    Session s;
    s.f.prefs.set(pref::autoPaste, true);
    const int before = s.offerChanges;
    EXPECT_TRUE(s.session.pasteOffered());
    EXPECT_EQ(s.session.pasteTargetName(), QString("Mail"));
    s.palette.allowed = false;
    EXPECT_FALSE(s.session.pasteOffered());
    s.palette.allowed = true;
    s.f.prefs.set(pref::autoPaste, false);
    EXPECT_EQ(s.offerChanges, before + 1);
    EXPECT_FALSE(s.session.pasteOffered());
    s.session.movePanel(QPoint(10, 20));
    s.session.resetPanelPosition();
    EXPECT_EQ(s.palette.calls, QStringList({"panelMoved", "resetPanelPosition"}));
}
