#include "app/WaylandSession.h"

#include <QtGlobal>

#include "foundation/Log.h"
#include "platform/Notifications.h"

namespace stashwell::waylandSession {

bool isWaylandSession(const QByteArray& waylandDisplay, const QByteArray& sessionType) {
    return !waylandDisplay.isEmpty() || sessionType.trimmed().toLower() == "wayland";
}

bool isWaylandSession() { return isWaylandSession(qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE")); }

void forceX11Platform() { qputenv("QT_QPA_PLATFORM", "xcb"); }

void report(Notifications& notifications) {
    logWarning(logApp, QStringLiteral("wayland session: only XWayland applications are seen"));
    const Result<void> shown = notifications.show(
        QStringLiteral("Stashwell sees only X11 applications"),
        QStringLiteral("This is a Wayland session: Stashwell records copies from, pastes into and takes "
                       "keys in applications that run on XWayland only."));
    if (!shown)
        logWarning(logApp, QStringLiteral("couldn't show the Wayland notice: ") + shown.error().reason);
}

}  // namespace stashwell::waylandSession
