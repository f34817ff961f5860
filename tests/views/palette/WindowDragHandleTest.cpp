/*
 * Sends hand-made mouse events to a drag handle in a bare window and checks which commands reach
 * the palette fixture. A press, moves and a release should move the window and report its new
 * place once, while a double click should ask for the default place.
 */
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/kit/WindowDragHandle.h"
#include "views/panel/PaletteView.h"

namespace stashwell {
namespace {

using palettetest::PaletteFixture;

// Sends a mouse event with explicit global positions (QTest moves the
// pointer, which the offscreen screen does not follow).
void mouse(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButtons buttons = Qt::LeftButton) {
    // Mapped afresh for each event, because a drag moves the window and the handle with it.
    const QPointF local = widget->mapFromGlobal(global);
    QMouseEvent event(type, local, global, Qt::LeftButton, buttons, {});
    QCoreApplication::sendEvent(widget, &event);
}

// The window is the handle's parent and deletes it; the palette, declared first, outlives both.
struct DragFixture {
    PaletteFixture palette;
    QWidget window;
    WindowDragHandle* handle;

    DragFixture() {
        window.setGeometry(100, 100, 300, 200);
        handle = new WindowDragHandle(&window);
        PaletteView::connectDragHandle(*handle, palette.model());
        handle->setGeometry(0, 0, 300, 40);
        window.show();
    }
    void drag(QPoint from, const QList<QPoint>& through) {
        mouse(handle, QEvent::MouseButtonPress, from);
        for (QPoint point : through) mouse(handle, QEvent::MouseMove, point);
        // With no moves the release lands on the press point, which makes a plain click.
        mouse(handle, QEvent::MouseButtonRelease, through.isEmpty() ? from : through.last(), Qt::NoButton);
    }
};

TEST(WindowDragHandleTest, ADragThatMovesTheWindowReportsItsOriginOnce) {
    DragFixture f;
    EXPECT_EQ(f.handle->cursor().shape(), Qt::OpenHandCursor);
    f.drag({110, 110}, {{130, 120}, {160, 150}});
    const QPoint moved = f.window.pos();
    // The first move alone would bring the window from 100, 100 to 120, 110, so these bounds need
    // the second move too.
    EXPECT_GT(moved.x(), 130);  // by the pointer's 50 × 40
    EXPECT_GT(moved.y(), 120);
    ASSERT_EQ(f.palette.commands.size(), 1u);
    EXPECT_EQ(palettetest::commandName(f.palette.commands[0]), "panelMoved");
    EXPECT_EQ(std::get<command::PanelMoved>(f.palette.commands[0]).point, QPointF(moved));
}

TEST(WindowDragHandleTest, AClickOrADragBackToTheStartSendsNothing) {
    DragFixture f;
    f.drag({110, 110}, {});
    f.drag({110, 110}, {{140, 140}, {110, 110}});
    EXPECT_TRUE(f.palette.commands.empty());
}

TEST(WindowDragHandleTest, ADoubleClickAsksForTheDefaultPlaceOnce) {
    DragFixture f;
    // Qt delivers a double click in this order, with MouseButtonDblClick in place of the second
    // press.
    mouse(f.handle, QEvent::MouseButtonPress, {110, 110});
    mouse(f.handle, QEvent::MouseButtonRelease, {110, 110}, Qt::NoButton);
    mouse(f.handle, QEvent::MouseButtonDblClick, {110, 110});
    mouse(f.handle, QEvent::MouseButtonRelease, {110, 110}, Qt::NoButton);
    EXPECT_EQ(f.palette.commandNames(), QStringList{"resetPanelPosition"});
}

}  // namespace
}  // namespace stashwell
