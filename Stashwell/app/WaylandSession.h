#pragma once
// Stashwell works through X11: in a Wayland session it sees only the
// applications that run on XWayland (their copies, their windows in front,
// their keys). It runs there as an X11 client itself, so that its own
// windows are X11 windows it can place and focus, and says so once.
#include <QByteArray>

namespace stashwell {

class Notifications;

namespace waylandSession {

// WAYLAND_DISPLAY is set, or the session says it is a Wayland one.
bool isWaylandSession(const QByteArray& waylandDisplay, const QByteArray& sessionType);
bool isWaylandSession();
// Makes Qt use its X11 (xcb) platform. Before the application object is made.
void forceX11Platform();
// Tells the log and the user, once, what a Wayland session leaves out.
void report(Notifications& notifications);

}  // namespace waylandSession
}  // namespace stashwell
