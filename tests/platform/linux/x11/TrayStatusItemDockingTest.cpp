#include "platform/linux/TrayStatusItem.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/Symbols.h"
#include "support/qt/ContrastRatio.h"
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

// A tray that takes the icons it is asked to dock into a panel of one
// colour, as trayer and the XEmbed trays of desktop panels do, and says
// nothing of its colours.
struct DockingTray : SystemTray {
    explicit DockingTray(QRgb background)
        : panel(XCreateSimpleWindow(display, DefaultRootWindow(display), 300, 0, 120, 32, 0, 0,
                                    background & 0xffffff)) {
        XMapWindow(display, panel);
        XSync(display, False);
    }
    ~DockingTray() { XDestroyWindow(display, panel); }
    // Docks the icons the requests waiting name, each in a 24-pixel slot of
    // the panel: Qt may ask again for a window it made anew.
    bool dockWaiting() {
        bool docked = false;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != opcode ||
                event.xclient.data.l[1] != 0)
                continue;
            const auto icon = Window(event.xclient.data.l[2]);
            XReparentWindow(display, icon, panel, 8, 4);
            XResizeWindow(display, icon, 24, 24);
            // XEmbed: the icon is told it is embedded, and maps itself.
            XEvent embedded{};
            embedded.xclient.type = ClientMessage;
            embedded.xclient.window = icon;
            embedded.xclient.message_type = XInternAtom(display, "_XEMBED", False);
            embedded.xclient.format = 32;
            embedded.xclient.data.l[0] = CurrentTime;
            embedded.xclient.data.l[1] = 0;  // XEMBED_EMBEDDED_NOTIFY
            embedded.xclient.data.l[3] = long(panel);
            XSendEvent(display, icon, False, NoEventMask, &embedded);
            XMapWindow(display, icon);
            XSync(display, False);
            docked = true;
        }
        return docked;
    }
    Window panel;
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
    EXPECT_EQ(TrayStatusItem().look(), (TrayStatusItem::Look{QColor(0x20, 0x30, 0x40), {}}));
}

// What the screen shows where the icon is.
QImage shownAt(const QRect& where) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, where.x(), where.y(), where.width(), where.height())
        .toImage();
}

// A dark tray and a light one that publish no colours, with the application
// in either appearance: the symbol stands out from the tray as much as one
// drawn for that tray, measured on the screen.
TEST(TrayStatusItemDockingTest, TheSymbolReadsOnADarkAndALightTrayThatPublishNothing) {
    const QPalette appearance = QGuiApplication::palette();
    for (const QRgb window : {qRgb(0xef, 0xef, 0xef), qRgb(0x24, 0x24, 0x29)}) {
        for (const QRgb background : {qRgb(0x2d, 0x33, 0x35), qRgb(0xf6, 0xf5, 0xf4)}) {
            SCOPED_TRACE(QStringLiteral("a tray of %1, the application's window %2")
                             .arg(QColor(background).name(), QColor(window).name())
                             .toStdString());
            QPalette palette = appearance;
            palette.setColor(QPalette::Window, QColor(window));
            QApplication::setPalette(palette);
            DockingTray tray(background);
            tray.appear();
            TrayStatusItem item;
            item.show();
            ASSERT_TRUE(item.setSymbol("list.clipboard"));
            ASSERT_TRUE(
                QTest::qWaitFor([&tray] { return tray.dockWaiting(); }, testsupport::promptDeadlineMs));
            auto* icon = item.findChild<QSystemTrayIcon*>();
            ASSERT_TRUE(QTest::qWaitFor(
                [&tray, icon] {
                    tray.dockWaiting();
                    return icon->geometry().size() == QSize(24, 24);
                },
                testsupport::promptDeadlineMs));

            QImage reference(24, 24, QImage::Format_RGB32);
            reference.fill(QColor(background));
            QPainter(&reference)
                .drawImage(
                    0, 0,
                    symbols::image("list.clipboard", 24, TrayStatusItem::symbolColorOn(QColor(background))));
            const int wanted = testsupport::pixelsStandingOut(reference, QColor(background)) * 3 / 4;
            ASSERT_GT(wanted, 15);
            int standingOut = 0;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    standingOut =
                        testsupport::pixelsStandingOut(shownAt(icon->geometry()), QColor(background));
                    return standingOut >= wanted;
                },
                testsupport::promptDeadlineMs))
                << standingOut << " pixels stand out of the " << wanted << " wanted";
            // Once the tray's background is read, the symbol takes the ink
            // made for it, without an outline.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return item.look() ==
                           TrayStatusItem::Look{TrayStatusItem::symbolColorOn(QColor(background)), {}};
                },
                testsupport::promptDeadlineMs));
        }
    }
    QApplication::setPalette(appearance);
}

}  // namespace
}  // namespace stashwell
