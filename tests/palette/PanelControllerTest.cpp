/*
 * Shows and hides the panel against a fake workspace, modal state and clock, so that focus changes
 * and the fade run without a desktop session. Showing notes which application was in front, and
 * hiding starts a fade that ends only as the clock advances.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PanelController.h"
#include "platform/ModalState.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/qt/PaletteFixture.h"

using namespace stashwell;

namespace {

struct PanelFixture {
    // The palette comes first because the references below point into it and the panel takes them.
    palettetest::PaletteFixture palette;
    Preferences& prefs = palette.prefs;
    FakeClock& clock = palette.clock;
    FakeWorkspace workspace;
    ModalState modal;
    PaletteModel& model = palette.model();
    PanelController panel{model, prefs, workspace, modal, clock};

    void deactivate() {
        // Sent straight to the panel, the event is handled before this returns, so a test can
        // check the result on the next line.
        QEvent event(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(panel.panel(), &event);
    }
};

}  // namespace

TEST(PanelControllerTest, ShowRemembersTheFrontApplicationAndHideFadesOut) {
    PanelFixture f;
    // The front application must be set before show, which reads it.
    f.workspace.front = RunningApplication{5, "org.gnome.TextEditor", "Text Editor", "x", 1};
    f.panel.show();
    EXPECT_TRUE(f.panel.isVisible());
    EXPECT_EQ(f.panel.previousApp()->processId, 5);
    bool done = false;
    f.panel.hide("test", [&] { done = true; });
    // During the fade the panel already counts as not visible; the completion has run once the
    // clock has moved 0.1 s.
    EXPECT_TRUE(f.panel.isHiding());
    EXPECT_FALSE(f.panel.isVisible());
    f.clock.advance(0.1);
    EXPECT_TRUE(done);
    bool atOnce = false;
    f.panel.hide("again", [&] { atOnce = true; });  // not visible: the completion runs at once
    EXPECT_TRUE(atOnce);
}

TEST(PanelControllerTest, LosingFocusHidesUnlessOurDialogTookIt) {
    PanelFixture f;
    f.panel.show();
    {
        // The guard marks a dialog as running until the end of this block, and the same event
        // afterwards does hide the panel.
        ModalState::Run dialog(f.modal);
        f.deactivate();
        EXPECT_TRUE(f.panel.isVisible());
    }
    f.deactivate();
    f.clock.advance(0.1);
    EXPECT_FALSE(f.panel.isVisible());
}
