#pragma once
// A connection of our own to the X server, so the backends that grab keys,
// send keys or read window properties never disturb Qt's connection, and an
// X error (a window that vanished, a key someone else grabbed) becomes a
// return value instead of Xlib's default of ending the process.
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct _XDisplay;

namespace stashwell {

// Xlib's Window and Atom, without Xlib's macros in every includer.
using XWindowId = unsigned long;
using XAtom = unsigned long;

class X11Display {
public:
    // A connection of its own, for a backend that listens for events on
    // it (grabbed keys, the key tap's thread). None when no X display can be
    // opened (no DISPLAY, server gone).
    static std::unique_ptr<X11Display> open();
    // The one connection the backends share that only send requests and
    // read answers on the main thread (the workspace, synthetic keys, the
    // screen grabber, the tray's colours, the extension checks): opened at
    // the first call, closed when its last holder lets it go. None when no X
    // display can be opened.
    static std::shared_ptr<X11Display> shared();
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    _XDisplay* get() const { return display_; }
    XWindowId root() const;
    XAtom atom(const char* name) const;

    // Runs the requests, waits for the server to process them and returns
    // the first X error code they caused (0 for none).
    int trapErrors(const std::function<void()>& requests) const;

    // A window property of 32-bit items (WINDOW, CARDINAL…), empty when
    // absent, of another type, or when the window is gone.
    std::vector<unsigned long> cardinals(XWindowId window, const char* property, XAtom type) const;
    // A text property (UTF8_STRING, STRING or COMPOUND_TEXT) as Unicode text.
    std::optional<QString> text(XWindowId window, const char* property) const;
    // The instance and class parts of WM_CLASS.
    std::optional<std::pair<QString, QString>> windowClass(XWindowId window) const;
    bool windowExists(XWindowId window) const;

    // Whether the X server went away. Requests on a lost connection fail at
    // once; whoever reads events from it should stop.
    bool connectionLost() const { return lost_; }

private:
    explicit X11Display(_XDisplay* display) : display_(display) {}
    static void markLost(_XDisplay* display, void* self);
    _XDisplay* display_;
    std::atomic<bool> lost_{false};
};

}  // namespace stashwell
