#include "platform/linux/X11Workspace.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>
#include <cstdio>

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

// What reaches this process's terminal (its standard output and error)
// and every message Qt hands to the log, while it lives.
class TerminalAndLog {
public:
    TerminalAndLog() {
        file_.open();
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut_ = ::dup(1);
        savedErr_ = ::dup(2);
        ::dup2(file_.handle(), 1);
        ::dup2(file_.handle(), 2);
        messages_ = {};
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { messages_ << message; });
    }
    ~TerminalAndLog() { restore(); }
    // Everything written so far, terminal and log.
    QString text() {
        restore();
        file_.seek(0);
        return QString::fromUtf8(file_.readAll()) + messages_.join(u'\n');
    }

private:
    void restore() {
        if (savedOut_ < 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(savedOut_, 1);
        ::dup2(savedErr_, 2);
        ::close(savedOut_);
        ::close(savedErr_);
        savedOut_ = savedErr_ = -1;
        qInstallMessageHandler(previous_);
    }

    QTemporaryFile file_;
    int savedOut_ = -1;
    int savedErr_ = -1;
    QtMessageHandler previous_ = nullptr;
    static inline QStringList messages_;
};

// A sign-in link carries its state and code challenge: it never reaches
// the terminal or the log, whether no handler starts, a handler finds no
// browser (it says so, naming the link, as xdg-open does), or one opens it.
// The caller hears of a link that was not opened.
TEST_F(X11WorkspaceTest, ALinkReachesNeitherTheTerminalNorTheLog) {
    const QUrl link(
        QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth?client_id=c&redirect_uri="
                       "http%3A%2F%2F127.0.0.1%3A5555&state=St4teS3cret&code_challenge=Ch4llengeS3cret"));
    QTemporaryDir bin;
    const QString received = bin.filePath("received");
    enum class Handler { none, noBrowser, browser };
    const struct {
        const char* name;
        Handler handler;
        bool startsFine;
        bool opened;
    } cases[] = {
        {"no handler", Handler::none, false, false},
        {"no browser", Handler::noBrowser, true, false},
        {"a browser", Handler::browser, true, true},
    };
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    qputenv("PATH", QFile::encodeName(bin.path()));
    qunsetenv("BROWSER");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bin.filePath("xdg-open"));
        QFile::remove(received);
        if (c.handler != Handler::none) {
            QFile script(bin.filePath("xdg-open"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\n");
            if (c.handler == Handler::noBrowser) {
                script.write("echo \"xdg-open: no method available for opening '$1'\" >&2\n");
                script.write("echo \"$1\"\n");
            }
            script.write(("printf '%s' \"$1\" > '" + received + "'\n").toUtf8());
            script.write(c.handler == Handler::noBrowser ? "exit 3\n" : "exit 0\n");
            script.close();
            ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner));
        }
        TerminalAndLog terminal;
        std::optional<PlatformError> notOpened;
        QObject context;
        const Result<void> started =
            workspace->openUrl(link, &context, [&](PlatformError why) { notOpened = std::move(why); });
        EXPECT_EQ(started.ok(), c.startsFine);
        if (c.startsFine) {
            const QDeadlineTimer deadline(testsupport::promptDeadlineMs);
            while (!QFile::exists(received) && !deadline.hasExpired()) QTest::qWait(20);
            ASSERT_TRUE(QFile::exists(received));
            // The handler's end is told through the event loop.
            QTest::qWait(300);
            if (!c.opened) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return notOpened.has_value(); }));
            }
        }
        QFile got(received);
        if (got.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(QUrl(QString::fromUtf8(got.readAll())), link);
        }
        EXPECT_EQ(notOpened.has_value(), c.startsFine && !c.opened);
        const QString seen = terminal.text();
        for (const char* secret : {"St4teS3cret", "Ch4llengeS3cret"})
            EXPECT_FALSE(seen.contains(QLatin1String(secret))) << seen.toStdString();
        if (!started.ok()) {
            EXPECT_FALSE(started.error().reason.contains("S3cret"));
        }
        if (notOpened) {
            EXPECT_FALSE(notOpened->reason.contains("S3cret"));
        }
    }
    qputenv("PATH", path);
    if (!browser.isNull()) qputenv("BROWSER", browser);
}

}  // namespace
}  // namespace stashwell
