#include "platform/linux/X11Display.h"

#include <mutex>
#include <set>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace stashwell {
namespace {

// Xlib's error handler is process-wide. Ours records the first error of the
// current trap and otherwise ignores errors (Xlib's default would exit).
std::mutex trapMutex;
int trappedError = 0;

int recordError(Display*, XErrorEvent* event) {
    if (trappedError == 0) trappedError = event->error_code;
    return 0;
}

// A lost connection (the X server ended) is fatal in Xlib: its handler, and
// Qt's before it, end the process from whichever thread noticed. For our
// own connections the handler returns instead, the connection is marked
// lost and its user stops; Qt's connection to the same server ends the
// program once, from the main thread. Two threads ending the process at
// once crash it.
std::mutex displaysMutex;
std::set<Display*> ownDisplays;
XIOErrorHandler previousConnectionHandler = nullptr;

int connectionBroke(Display* display) {
    {
        std::lock_guard lock(displaysMutex);
        if (ownDisplays.count(display) > 0) return 0;
    }
    return previousConnectionHandler ? previousConnectionHandler(display) : 0;
}

void installErrorHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        XInitThreads();
        XSetErrorHandler(recordError);
        previousConnectionHandler = XSetIOErrorHandler(connectionBroke);
    });
}

}  // namespace

std::unique_ptr<X11Display> X11Display::open() {
    installErrorHandler();
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    std::unique_ptr<X11Display> own(new X11Display(display));
    {
        std::lock_guard lock(displaysMutex);
        ownDisplays.insert(display);
    }
    XSetIOErrorExitHandler(display, &X11Display::markLost, own.get());
    return own;
}

std::shared_ptr<X11Display> X11Display::shared() {
    static std::mutex sharedMutex;
    static std::weak_ptr<X11Display> current;
    std::lock_guard lock(sharedMutex);
    if (std::shared_ptr<X11Display> held = current.lock(); held && !held->connectionLost()) return held;
    std::shared_ptr<X11Display> opened = open();
    current = opened;
    return opened;
}

X11Display::~X11Display() {
    // Xlib leaves a lost connection locked to the thread that found it lost,
    // and closing it from any other thread waits forever. A lost connection
    // holds no server resources; only its memory stays behind.
    if (!lost_) XCloseDisplay(display_);
    std::lock_guard lock(displaysMutex);
    ownDisplays.erase(display_);
}

void X11Display::markLost(_XDisplay*, void* self) { static_cast<X11Display*>(self)->lost_ = true; }

XAtom X11Display::atom(const char* name) const { return XInternAtom(display_, name, False); }

XWindowId X11Display::root() const { return DefaultRootWindow(display_); }

int X11Display::trapErrors(const std::function<void()>& requests) const {
    std::lock_guard lock(trapMutex);
    XSync(display_, False);
    trappedError = 0;
    requests();
    XSync(display_, False);
    const int error = trappedError;
    trappedError = 0;
    return error;
}

std::vector<unsigned long> X11Display::cardinals(XWindowId window, const char* property, XAtom type) const {
    std::vector<unsigned long> values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int error = trapErrors([&] {
        XGetWindowProperty(display_, window, atom(property), 0, 4096, False, type, &actualType, &format,
                           &count, &remaining, &data);
    });
    if (error == 0 && data && actualType == type && format == 32) {
        // Xlib hands 32-bit items back as longs.
        auto* items = reinterpret_cast<unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data) XFree(data);
    return values;
}

std::optional<QString> X11Display::text(XWindowId window, const char* property) const {
    XTextProperty value{};
    bool found = false;
    const int error =
        trapErrors([&] { found = XGetTextProperty(display_, window, &value, atom(property)) != 0; });
    if (error != 0 || !found || !value.value) return std::nullopt;
    std::optional<QString> result;
    const Atom utf8 = atom("UTF8_STRING");
    if (value.encoding == utf8) {
        result = QString::fromUtf8(reinterpret_cast<const char*>(value.value), int(value.nitems));
    } else if (value.encoding == XA_STRING) {
        result = QString::fromLatin1(reinterpret_cast<const char*>(value.value), int(value.nitems));
    } else {
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(display_, &value, &list, &count) >= Success && list && count > 0)
            result = QString::fromUtf8(list[0]);
        if (list) XFreeStringList(list);
    }
    XFree(value.value);
    return result;
}

std::optional<std::pair<QString, QString>> X11Display::windowClass(XWindowId window) const {
    XClassHint hint{};
    Status status = 0;
    const int error = trapErrors([&] { status = XGetClassHint(display_, window, &hint); });
    if (error != 0 || status == 0) return std::nullopt;
    std::pair<QString, QString> result{QString::fromLocal8Bit(hint.res_name ? hint.res_name : ""),
                                       QString::fromLocal8Bit(hint.res_class ? hint.res_class : "")};
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return result;
}

bool X11Display::windowExists(XWindowId window) const {
    if (window == None) return false;
    XWindowAttributes attributes{};
    Status status = 0;
    const int error = trapErrors([&] { status = XGetWindowAttributes(display_, window, &attributes); });
    return error == 0 && status != 0;
}

}  // namespace stashwell
