#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include "palette/PaletteModel.h"
#include "platform/ModalState.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/qt/PaletteFixture.h"
#include "views/panel/PanelController.h"

using namespace stashwell;

namespace {

QWidget* pageWithField(QWidget* panel) {
    auto* page = new QWidget(panel);
    new QLineEdit(page);
    return page;
}

// Sends a key press to the panel's window, as the window system does: the
// window hands it on to the focused widget in an event of its own.
void pressAtWindow(QWidget& panel, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(panel.windowHandle(), &event);
}

}  // namespace

TEST(PanelControllerModifierKeysTest, TheLetterAfterAHeldModifierReachesTheModel) {
    palettetest::PaletteFixture palette;
    FakeWorkspace workspace;
    ModalState modal;
    PanelController panel{palette.model(), palette.prefs, workspace, modal, palette.clock};
    palette.addText("one");
    panel.setContentMaker(pageWithField);
    panel.show();
    auto* field = panel.panel()->findChild<QLineEdit*>();
    field->setFocus();
    palette.model().search().reload(true);
    ASSERT_TRUE(palette.model().search().selectedID());
    // Control goes down, then K, with no release between: both presses are
    // handed on in events that may share an address.
    pressAtWindow(*panel.panel(), Qt::Key_Control, Qt::ControlModifier);
    pressAtWindow(*panel.panel(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(palette.model().overlay(), PaletteOverlay::actions) << "Ctrl+K never reached the palette";
}
