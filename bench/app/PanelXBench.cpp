// The palette measured from outside the process, over a second X connection:
// the time from the synthetic release of the palette's global shortcut to
// the panel's MapNotify and to its first drawn pixels, and from a synthetic
// key press in the search field to the changed pixels of the panel.
//   PanelXBench SHORTCUT-KEY [ROUNDS]
// SHORTCUT-KEY is the key that, with Control and Alt, opens the palette (the
// program's "shortcut.openPaletteShortcut" set to "Ctrl+Alt+KEY"); run it
// on the display where the program runs (bench/app/panel_bench.sh does).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void key(Display* display, KeySym symbol, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, CurrentTime);
}

void tap(Display* display, KeySym symbol) {
    key(display, symbol, true);
    key(display, symbol, false);
    XFlush(display);
}

// The next event of the wanted type, within the seconds; none at the deadline.
std::optional<XEvent> nextEvent(Display* display, int type, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == type) return event;
        }
        fd_set descriptors;
        FD_ZERO(&descriptors);
        FD_SET(ConnectionNumber(display), &descriptors);
        timeval wait{0, 1000};
        select(ConnectionNumber(display) + 1, &descriptors, nullptr, nullptr, &wait);
    }
    return std::nullopt;
}

std::vector<char> pixels(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<char> data(image->data, image->data + image->bytes_per_line * image->height);
    XDestroyImage(image);
    return data;
}

bool uniform(const std::vector<char>& data) {
    return data.size() < 8 || std::all_of(data.begin(), data.end(), [&](char c) { return c == data[0]; });
}

// Polls the window's pixels until `done` says so; the time it took, or none.
template <class Done>
std::optional<double> waitForPixels(Display* display, Window window, Clock::time_point start, Done done) {
    while (millisecondsSince(start) < 5000) {
        if (done(pixels(display, window))) return millisecondsSince(start);
    }
    return std::nullopt;
}

void report(const char* what, std::vector<double> values) {
    if (values.empty()) {
        std::printf("%-34s no samples\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    const double p90 = values[std::min(values.size() - 1, values.size() * 9 / 10)];
    std::printf("%-34s median %7.2f ms  p90 %7.2f ms  max %7.2f ms  (%zu)\n", what, median, p90,
                values.back(), values.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: PanelXBench SHORTCUT-KEY [ROUNDS]\n");
        return 2;
    }
    const KeySym shortcut = XStringToKeysym(argv[1]);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    Display* display = XOpenDisplay(nullptr);
    if (!display || shortcut == NoSymbol) {
        std::fprintf(stderr, "no display, or an unknown key\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    std::vector<double> mapped, drawn, typed;
    for (int round = 0; round < rounds; ++round) {
        key(display, XK_Control_L, true);
        key(display, XK_Alt_L, true);
        key(display, shortcut, true);
        key(display, shortcut, false);
        key(display, XK_Alt_L, false);
        const Clock::time_point start = Clock::now();
        key(display, XK_Control_L, false);  // the shortcut fires as it is let go
        XFlush(display);
        const std::optional<XEvent> map = nextEvent(display, MapNotify, 5);
        if (!map) {
            std::fprintf(stderr, "round %d: the panel did not map\n", round);
            continue;
        }
        mapped.push_back(millisecondsSince(start));
        const Window window = map->xmap.window;
        if (auto took =
                waitForPixels(display, window, start, [](const auto& data) { return !uniform(data); }))
            drawn.push_back(*took);
        // Let the panel settle, then time a typed character and its undoing.
        nextEvent(display, -1, 0.3);
        for (KeySym typedKey : {KeySym(XK_e), KeySym(XK_BackSpace)}) {
            const std::vector<char> before = pixels(display, window);
            const Clock::time_point keyStart = Clock::now();
            tap(display, typedKey);
            if (auto took = waitForPixels(display, window, keyStart,
                                          [&](const auto& data) { return !data.empty() && data != before; }))
                typed.push_back(*took);
            nextEvent(display, -1, 0.1);
        }
        tap(display, XK_Escape);
        if (!nextEvent(display, UnmapNotify, 5))
            std::fprintf(stderr, "round %d: the panel did not hide\n", round);
        nextEvent(display, -1, 0.3);
    }
    report("shortcut released to MapNotify", mapped);
    report("shortcut released to drawn pixels", drawn);
    report("key to changed pixels", typed);
    XCloseDisplay(display);
    return mapped.empty() ? 1 : 0;
}
