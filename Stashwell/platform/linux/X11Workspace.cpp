/*
 * Finds the application in front, brings an application back later, and looks up names and icons.
 * frontWindow() is the base of the window queries: it tries the window manager's active window,
 * then the keyboard focus, and passes both through applicationWindow() and isOnScreen().
 * frontmostApplication() records that window with its class and process, and activate() uses such
 * a record to find a window that still exists. Names and icons come from entries_ alone, so those
 * lookups need no display.
 */
#include "platform/linux/X11Workspace.h"

#include "platform/linux/X11Display.h"
#include "platform/linux/XdgOpen.h"

#include <QFileInfo>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace stashwell {

X11Workspace::X11Workspace(DesktopEntryIndex entries)
    : display_(X11Display::shared()), entries_(std::move(entries)) {}

X11Workspace::~X11Workspace() = default;

unsigned long X11Workspace::activeWindow() const {
    if (!display_) return None;
    const auto active = display_->cardinals(display_->root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? None : active.front();
}

// Climbs from the window through its parents, at most 16 steps, since each step costs round trips
// to the server. Gives None at the root or when a query fails, for instance because the window
// closed meanwhile. None as input gives None, so the result of activeWindow() can be passed in
// unchecked.
unsigned long X11Workspace::applicationWindow(unsigned long window) const {
    if (!display_) return None;
    // Some toolkits focus a child window; the class hint sits on the top-level one.
    for (int depth = 0; window != None && window != display_->root() && depth < 16; ++depth) {
        if (display_->windowClass(window)) return window;
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        const int error = display_->trapErrors(
            [&] { XQueryTree(display_->get(), window, &root, &parent, &children, &count); });
        // XQueryTree allocates the list of children even though only the parent is wanted here, so
        // it is freed at each step, before the error check can return.
        if (children) XFree(children);
        if (error != 0) return None;
        window = parent;
    }
    return None;
}

// Needs a display, which frontWindow() checks first. Another program can destroy its window at any
// moment, so the request runs with errors trapped and a failed one counts as not on screen.
bool X11Workspace::isOnScreen(unsigned long window) const {
    XWindowAttributes attributes{};
    Status status = 0;
    const int error =
        display_->trapErrors([&] { status = XGetWindowAttributes(display_->get(), window, &attributes); });
    return error == 0 && status != 0 && attributes.map_state == IsViewable;
}

unsigned long X11Workspace::frontWindow() const {
    if (!display_) return None;
    // The window manager can go on naming a window that has been hidden
    // since (our palette, just after it went): only a window on screen is
    // in front. Else the window that holds the keyboard focus is, if it is
    // an application's window on screen; the keys go there.
    if (const unsigned long active = applicationWindow(activeWindow()); active != None && isOnScreen(active))
        return active;
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display_->get(), &focus, &revertTo);
    // PointerRoot is a special value meaning that focus follows the pointer, not a window whose
    // parents could be queried.
    if (focus == None || focus == PointerRoot) return None;
    if (const unsigned long focused = applicationWindow(focus); focused != None && isOnScreen(focused))
        return focused;
    return None;
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() {
    const unsigned long window = frontWindow();
    // frontWindow() also gives None when there is no display, so display_ can be used freely below
    // this check.
    if (window == None) return std::nullopt;
    const auto windowClass = display_->windowClass(window);
    // The window can close between the two queries, so its class is read again and may be gone by
    // now.
    if (!windowClass) return std::nullopt;
    RunningApplication application;
    application.window = window;
    application.windowClass = windowClass->second;
    const auto pid = display_->cardinals(window, "_NET_WM_PID", XA_CARDINAL);
    // Without the property no process id is set here; windowOfApplication() takes an id of 0 as
    // unknown and compares classes instead.
    if (!pid.empty()) application.processId = std::int64_t(pid.front());
    if (auto entry = entries_.forWindowClass(windowClass->first, windowClass->second)) {
        application.bundleIdentifier = entry->id;
        application.name = entry->name;
    } else {
        // With no desktop entry the window's class serves as both identifier and name.
        // applicationName() and applicationIcon() accept such an identifier, as they search by
        // class when no entry has that id.
        application.bundleIdentifier =
            windowClass->second.isEmpty() ? windowClass->first : windowClass->second;
        application.name = application.bundleIdentifier;
    }
    return application;
}

std::optional<QString> X11Workspace::frontWindowTitle() {
    const unsigned long window = frontWindow();
    if (window == None) return std::nullopt;
    // _NET_WM_NAME is UTF-8 by definition, so it is preferred to the older WM_NAME.
    if (auto title = display_->text(window, "_NET_WM_NAME")) return title;
    return display_->text(window, "WM_NAME");
}

// Needs a display, which activate() checks before calling.
unsigned long X11Workspace::windowOfApplication(const RunningApplication& application) const {
    if (display_->windowExists(application.window)) return application.window;
    // The remembered window has closed: any other window of the same process
    // (or, without a pid, of the same class) stands in for the application.
    const auto clients = display_->cardinals(display_->root(), "_NET_CLIENT_LIST", XA_WINDOW);
    // _NET_CLIENT_LIST starts with the window mapped first, so walking it backwards picks the
    // application's newest window.
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        // A known process id is decisive: a window of the same class in another process is not
        // taken, even if no window matches the id.
        if (application.processId != 0) {
            const auto pid = display_->cardinals(*it, "_NET_WM_PID", XA_CARDINAL);
            if (!pid.empty() && std::int64_t(pid.front()) == application.processId) return *it;
        } else if (auto windowClass = display_->windowClass(*it);
                   windowClass && windowClass->second == application.windowClass) {
            return *it;
        }
    }
    return None;
}

Result<void> X11Workspace::activate(const RunningApplication& application) {
    if (!display_) return PlatformError{QStringLiteral("no display")};
    const unsigned long window = windowOfApplication(application);
    if (window == None) return PlatformError{QStringLiteral("the application has no window any more")};
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // The request follows EWMH: the event names the window to activate but is sent to the root
    // window, where the window manager listens.
    event.xclient.message_type = display_->atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    // Source 2 (a pager): the user asked for this window, so the window
    // manager's focus-stealing prevention does not apply.
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    // The substructure masks deliver the event to the window manager. Success means only that the
    // request went out without an X error; the window manager may still ignore it.
    const int error = display_->trapErrors([&] {
        XSendEvent(display_->get(), display_->root(), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    });
    if (error != 0) return PlatformError{QStringLiteral("the window manager refused the request"), error};
    return Result<void>::success();
}

Result<void> X11Workspace::openUrl(const QUrl& url, QObject* context,
                                   std::function<void(PlatformError)> notOpened) {
    return XdgOpen::open(url, context, std::move(notOpened));
}

// Tries the identifier as a desktop entry id, then as a window class, and finally returns it
// unchanged, so the caller has a text to show even for an unknown application.
QString X11Workspace::applicationName(const QString& bundleIdentifier) {
    if (auto entry = entries_.byId(bundleIdentifier)) return entry->name;
    if (auto entry = entries_.forWindowClass(bundleIdentifier, bundleIdentifier)) return entry->name;
    return bundleIdentifier;
}

namespace {

// Desktop files give an icon either as an absolute path or as a name in the icon theme. A missing
// entry or empty field gives a null icon.
QIcon iconOf(const std::optional<DesktopEntry>& entry) {
    if (!entry || entry->icon.isEmpty()) return {};
    if (QFileInfo(entry->icon).isAbsolute()) return QIcon(entry->icon);
    return QIcon::fromTheme(entry->icon);
}

}  // namespace

QIcon X11Workspace::applicationIcon(const QString& bundleIdentifier) {
    auto entry = entries_.byId(bundleIdentifier);
    if (!entry) entry = entries_.forWindowClass(bundleIdentifier, bundleIdentifier);
    return iconOf(entry);
}

QIcon X11Workspace::applicationIconForName(const QString& name) {
    // A name with no desktop file of its own is a window's class.
    auto entry = entries_.byName(name);
    if (!entry) entry = entries_.forWindowClass(name, name);
    return iconOf(entry);
}

bool X11Workspace::isCompositing() {
    if (!display_) return false;
    // For screen 0 the name is _NET_WM_CM_S0. The owner is asked for on each call, so a compositor
    // started or stopped later is noticed.
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display_->get()));
    return XGetSelectionOwner(display_->get(), display_->atom(selection.constData())) != None;
}

}  // namespace stashwell
