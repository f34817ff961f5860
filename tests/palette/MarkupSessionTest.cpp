#include "palette/MarkupSession.h"

#include <gtest/gtest.h>

#include "markup/MarkupEditor.h"
#include "palette/PaletteHost.h"
#include "palette/PaletteStatus.h"
#include "palette/SearchSession.h"
#include "palette/TextEditDraft.h"
#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

// The palette around the session, recording what the session asks of it.
struct RecordingPalette final : PaletteHost {
    explicit RecordingPalette(PaletteFixture& f)
        : search_({f.repository, f.clock, f.imageWork}), status_(f.clock, f.prefs) {
        status_.setAccessibilityTrusted(true);
        status_.setTargetApp(QStringLiteral("Mail"), std::nullopt);
    }

    const std::optional<PaletteOverlay>& overlay() const override { return overlay_; }
    void setOverlay(const std::optional<PaletteOverlay>& overlay) override {
        const bool editor = overlay && overlay->kind() == PaletteOverlay::markup;
        calls << (editor ? "show editor" : "hide editor");
        overlay_ = overlay;
    }
    void closeCard() override { calls << "close card"; }
    void bumpSearchFocus() override { calls << "focus"; }
    PaletteStatus& status() override { return status_; }
    SearchSession& search() override { return search_; }
    void send(const PaletteCommand& command) override {
        calls << QString::fromStdString(commandName(command));
    }
    void tell(const QString& text, ToastKind kind) override { status_.showToast(text, kind); }

    QStringList calls;
    std::optional<PaletteOverlay> overlay_;
    SearchSession search_;
    PaletteStatus status_;
};

// A session on the fixture's services, built without the palette model.
struct Session {
    PaletteFixture f;
    RecordingPalette palette{f};
    TextEditDraft draft{f.history(), f.clock};
    MarkupSession session{{*f.images, f.prefs, f.clock, f.timeSaved, draft}, palette};
    int editorChanges = 0;
    int offerChanges = 0;

    Session() {
        QObject::connect(&session, &MarkupSession::editorChanged, [this] { ++editorChanges; });
        QObject::connect(&session, &MarkupSession::pasteOfferChanged, [this] { ++offerChanges; });
        // The detail pane's pending edit is saved before the editor covers it.
        QObject::connect(&draft, &TextEditDraft::savedTokenChanged, [this] { palette.calls << "settle"; });
    }
};

}  // namespace

TEST(MarkupSessionTest, TheEditorIsAnnouncedOnlyWhenItChanges) {
    Session s;
    s.session.close();  // nothing open: nothing to announce
    EXPECT_EQ(s.editorChanges, 0);
    EXPECT_EQ(s.palette.calls, QStringList({"hide editor", "focus"}));

    s.palette.calls.clear();
    const ClipboardItem words = s.f.addText("words");
    s.session.open(words);  // not an image: ignored
    EXPECT_EQ(s.editorChanges, 0);
    EXPECT_TRUE(s.palette.calls.isEmpty());

    s.draft.schedule(QString::fromStdString(words.id), QStringLiteral("edited words"));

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
    s.palette.status().setAccessibilityTrusted(false);
    EXPECT_FALSE(s.session.pasteOffered());
    s.palette.status().setAccessibilityTrusted(true);
    s.f.prefs.set(pref::autoPaste, false);
    EXPECT_EQ(s.offerChanges, before + 1);
    EXPECT_FALSE(s.session.pasteOffered());
    s.session.movePanel(QPoint(10, 20));
    s.session.resetPanelPosition();
    EXPECT_EQ(s.palette.calls, QStringList({"panelMoved", "resetPanelPosition"}));
}
