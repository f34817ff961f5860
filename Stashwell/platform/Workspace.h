#pragma once
// The desktop around us: which application and window are in front, the
// names and icons of applications, opening links, and bringing an
// application's window back to the front.
#include <QIcon>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Result.h"

class QObject;

namespace stashwell {

struct RunningApplication {
    std::int64_t processId = 0;  // 0 when the window does not say
    // The desktop-file id ("org.gnome.Terminal") when one matches the window,
    // else the window's class ("xterm"). Plays the part of a bundle id:
    // exclusions and terminal detection compare against it.
    QString bundleIdentifier;
    QString name;              // the desktop file's Name, else the window class
    QString windowClass;       // the class part of WM_CLASS
    std::uint64_t window = 0;  // the top-level window that was active
    bool operator==(const RunningApplication&) const = default;
};

class Workspace {
public:
    virtual ~Workspace() = default;

    // The application owning the active window, or none when no window is
    // active (or the display cannot say).
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // The title of the active window, or none.
    virtual std::optional<QString> frontWindowTitle() = 0;
    // Asks the window manager to raise and focus the application's window.
    // Fails when that window no longer exists or the request was refused.
    virtual Result<void> activate(const RunningApplication& application) = 0;
    // Opens a link with the user's preferred handler, without ever writing
    // the link to the terminal or the log (a sign-in link holds what must
    // stay private). Fails at once when no handler can be started; a handler
    // that starts and then cannot open the link (no browser) is told through
    // `notOpened`, later, on the main thread, unless `context` is gone by
    // then. No reason holds the link.
    virtual Result<void> openUrl(const QUrl& url, QObject* context,
                                 std::function<void(PlatformError)> notOpened) = 0;
    // The same, for a caller that only hears of a handler that can't start.
    Result<void> openUrl(const QUrl& url) { return openUrl(url, nullptr, {}); }
    // The display name of an application by its bundle identifier; the
    // identifier itself when no desktop file names it.
    virtual QString applicationName(const QString& bundleIdentifier) = 0;
    // The application's icon, or a null icon.
    virtual QIcon applicationIcon(const QString& bundleIdentifier) = 0;
    // The icon of the application shown under this name (a desktop file's
    // Name, else a window class, as RunningApplication::name holds it), or
    // a null icon.
    virtual QIcon applicationIconForName(const QString& name) = 0;
    // Whether a compositing manager runs, so that windows can be translucent
    // and shaped by their alpha; without one they are drawn solid.
    virtual bool isCompositing() = 0;
};

}  // namespace stashwell
