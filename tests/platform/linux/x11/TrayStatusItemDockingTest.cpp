#include "platform/linux/TrayStatusItem.h"

#include <gtest/gtest.h>
#include <QSystemTrayIcon>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

// A bare XEmbed system tray: owns the tray selection, announces itself and
// records the dock requests it receives.
struct SystemTray {
    Display* display = XOpenDisplay(nullptr);
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom selection = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
    Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);

    ~SystemTray() {
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    void appear() {
        XSetSelectionOwner(display, selection, window, CurrentTime);
        XEvent manager{};
        manager.xclient.type = ClientMessage;
        manager.xclient.window = DefaultRootWindow(display);
        manager.xclient.message_type = XInternAtom(display, "MANAGER", False);
        manager.xclient.format = 32;
        manager.xclient.data.l[0] = CurrentTime;
        manager.xclient.data.l[1] = long(selection);
        manager.xclient.data.l[2] = long(window);
        XSendEvent(display, DefaultRootWindow(display), False, StructureNotifyMask, &manager);
        XSync(display, False);
    }
    bool receivedDockRequest() {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == opcode &&
                event.xclient.data.l[1] == 0)
                return true;
        }
        return false;
    }
};

TEST(TrayStatusItemDockingTest, AnItemShownBeforeAnyTrayDocksWhenOneAppears) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    TrayStatusItem item;
    item.show();  // before its symbol, as at start-up
    ASSERT_TRUE(item.setSymbol("list.clipboard"));
    EXPECT_FALSE(item.isVisible());

    SystemTray tray;
    tray.appear();
    // Bounded by a deadline rather than a count of event-loop turns, which a
    // loaded machine runs through before the tray's announcement arrives.
    EXPECT_TRUE(
        QTest::qWaitFor([&tray] { return tray.receivedDockRequest(); }, testsupport::promptDeadlineMs));
}

// A tray that names the foreground of its icons gets it.
TEST(TrayStatusItemDockingTest, TheSymbolTakesTheForegroundTheTrayAsksFor) {
    SystemTray tray;
    tray.appear();
    EXPECT_FALSE(TrayStatusItem::trayForeground());
    const Atom colors = XInternAtom(tray.display, "_NET_SYSTEM_TRAY_COLORS", False);
    // #203040 as the normal foreground, then the error, warning and success colours.
    const unsigned long values[12] = {0x2020, 0x3030, 0x4040, 0xffff, 0, 0, 0xffff, 0xffff, 0, 0, 0xffff, 0};
    XChangeProperty(tray.display, tray.window, colors, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), 12);
    XSync(tray.display, False);
    EXPECT_EQ(TrayStatusItem::trayForeground(), QColor(0x20, 0x30, 0x40));
    EXPECT_EQ(TrayStatusItem::symbolColor(), QColor(0x20, 0x30, 0x40));
}

}  // namespace
}  // namespace stashwell
