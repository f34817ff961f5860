#include "platform/linux/X11Workspace.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

// Plays the other applications and the window manager on a connection of
// its own.
struct Desktop {
    Display* display = XOpenDisplay(nullptr);
    ~Desktop() { XCloseDisplay(display); }
    Window root() const { return DefaultRootWindow(display); }
    Atom atom(const char* name) const { return XInternAtom(display, name, False); }

    Window window(const char* instance, const char* windowClass, long pid) {
        const Window w = XCreateSimpleWindow(display, root(), 0, 0, 10, 10, 0, 0, 0);
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(windowClass)};
        XSetClassHint(display, w, &hint);
        if (pid) {
            XChangeProperty(display, w, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&pid), 1);
        }
        XMapWindow(display, w);
        XSync(display, False);
        return w;
    }
    void setUtf8Title(Window w, const QByteArray& title) {
        XChangeProperty(display, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.constData()), int(title.size()));
    }
    void setWindows(const char* property, std::vector<long> windows) {
        XChangeProperty(display, root(), atom(property), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(windows.data()), int(windows.size()));
        XSync(display, False);
    }
};

struct X11WorkspaceTest : ::testing::Test {
    Desktop desktop;
    QTemporaryDir applications;
    std::unique_ptr<X11Workspace> workspace;

    void SetUp() override {
        ASSERT_TRUE(desktop.display);
        QFile entry(QDir(applications.path()).filePath("xterm.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=XTerm Terminal\nIcon=/nonexistent/xterm.png\n");
        entry.close();
        workspace = std::make_unique<X11Workspace>(DesktopEntryIndex({applications.path()}, "C"));
    }
};

TEST_F(X11WorkspaceTest, TheActiveWindowNamesTheFrontApplicationAndTitle) {
    const Window terminal = desktop.window("xterm", "XTerm", 4242);
    desktop.setUtf8Title(terminal, "~/src — bash");
    XStoreName(desktop.display, terminal, "legacy title");
    desktop.setWindows("_NET_ACTIVE_WINDOW", {long(terminal)});

    const auto front = workspace->frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->processId, 4242);
    EXPECT_EQ(front->bundleIdentifier, "xterm");
    EXPECT_EQ(front->name, "XTerm Terminal");
    EXPECT_EQ(front->windowClass, "XTerm");
    EXPECT_EQ(front->window, terminal);
    EXPECT_EQ(workspace->frontWindowTitle(), QString("~/src — bash"));
    EXPECT_EQ(workspace->applicationName("xterm"), "XTerm Terminal");
    EXPECT_EQ(workspace->applicationName("unknown.app"), "unknown.app");
}

TEST_F(X11WorkspaceTest, WithoutDesktopFileOrModernTitleTheWindowSpeaksForItself) {
    const Window editor = desktop.window("editor", "Editor", 0);
    XStoreName(desktop.display, editor, "notes.txt");
    desktop.setWindows("_NET_ACTIVE_WINDOW", {long(editor)});

    const auto front = workspace->frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->processId, 0);
    EXPECT_EQ(front->bundleIdentifier, "Editor");
    EXPECT_EQ(front->name, "Editor");
    EXPECT_EQ(workspace->frontWindowTitle(), QString("notes.txt"));
}

TEST_F(X11WorkspaceTest, NoActiveWindowMeansNoFrontApplication) {
    for (std::vector<long> active :
         {std::vector<long>{}, std::vector<long>{0}, std::vector<long>{0x7ffffff}}) {
        desktop.setWindows("_NET_ACTIVE_WINDOW", active);
        EXPECT_EQ(workspace->frontmostApplication(), std::nullopt);
        EXPECT_EQ(workspace->frontWindowTitle(), std::nullopt);
    }
}

TEST_F(X11WorkspaceTest, AHiddenWindowTheWindowManagerStillNamesIsNotInFront) {
    const Window panel = desktop.window("stashwell", "Stashwell", 99);
    const Window editor = desktop.window("editor", "Editor", 11);
    XSetInputFocus(desktop.display, panel, RevertToParent, CurrentTime);
    desktop.setWindows("_NET_ACTIVE_WINDOW", {long(panel)});
    ASSERT_EQ(workspace->frontmostApplication().value_or(RunningApplication{}).window, panel);

    // The palette goes; the window manager has not said so yet, and the
    // keyboard focus went back to the root window.
    XUnmapWindow(desktop.display, panel);
    XSync(desktop.display, False);
    EXPECT_EQ(workspace->frontmostApplication(), std::nullopt);
    EXPECT_EQ(workspace->frontWindowTitle(), std::nullopt);

    // The window that took the keyboard focus is in front.
    XSetInputFocus(desktop.display, editor, RevertToParent, CurrentTime);
    XSync(desktop.display, False);
    EXPECT_EQ(workspace->frontmostApplication().value_or(RunningApplication{}).window, editor);
    // Not when it is hidden too.
    XUnmapWindow(desktop.display, editor);
    XSync(desktop.display, False);
    EXPECT_EQ(workspace->frontmostApplication(), std::nullopt);
}

TEST_F(X11WorkspaceTest, ActivatingAsksTheWindowManagerForTheWindowOrASiblingOfTheSameProcess) {
    const Window first = desktop.window("xterm", "XTerm", 777);
    const Window second = desktop.window("xterm", "XTerm", 777);
    desktop.setWindows("_NET_CLIENT_LIST", {long(first), long(second)});
    desktop.setWindows("_NET_ACTIVE_WINDOW", {long(first)});
    const auto application = workspace->frontmostApplication();
    ASSERT_TRUE(application);

    // Stand in for the window manager, which receives activation requests.
    XSelectInput(desktop.display, desktop.root(), SubstructureRedirectMask);
    XSync(desktop.display, False);
    const auto requestedWindow = [&]() -> Window {
        Window requested = None;
        const bool arrived = QTest::qWaitFor(
            [&] {
                while (XPending(desktop.display)) {
                    XEvent event;
                    XNextEvent(desktop.display, &event);
                    if (event.type == ClientMessage &&
                        event.xclient.message_type == desktop.atom("_NET_ACTIVE_WINDOW")) {
                        requested = event.xclient.window;
                        return true;
                    }
                }
                return false;
            },
            testsupport::promptDeadlineMs);
        return arrived ? requested : None;
    };

    ASSERT_TRUE(workspace->activate(*application));
    EXPECT_EQ(requestedWindow(), first);

    XDestroyWindow(desktop.display, first);
    desktop.setWindows("_NET_CLIENT_LIST", {long(second)});
    ASSERT_TRUE(workspace->activate(*application));
    EXPECT_EQ(requestedWindow(), second);

    XDestroyWindow(desktop.display, second);
    desktop.setWindows("_NET_CLIENT_LIST", {});
    EXPECT_FALSE(workspace->activate(*application));
}

}  // namespace
}  // namespace stashwell
