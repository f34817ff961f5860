// The palette measured from outside the process, over a second X connection:
// the time from the synthetic release of the palette's global shortcut to
// the panel's MapNotify and to its first drawn pixels, and from a synthetic
// key press in the search field to the panel's next drawing.
//   PanelXBench SHORTCUT-KEY [ROUNDS]
//   PanelXBench --show 'COMMAND ARG…' [--hide 'COMMAND ARG…'] [ROUNDS]
//   either with [--field TOP:BOTTOM [--list LEFT:TOP:RIGHT:BOTTOM]] [--key LETTER]
//   before the other words
// SHORTCUT-KEY is the key that, with Control and Alt, opens the palette (the
// program's "shortcut.openPaletteShortcut" set to "Ctrl+Alt+KEY"); run it
// on the display where the program runs (bench/app/panel_bench.sh does).
// With --show, a command line shows the window instead (a second start with
// a link, or a peer's own command) and the time counts from starting it; the
// window is hidden with --hide's command, or else with Escape. The words of
// a command are split at spaces, without a shell.
//
// With --field TOP:BOTTOM (the rows of the window, in pixels, that hold the
// search or filter field) a typed key's drawings are timed apart: the letter
// (the first drawing that crosses those rows) and the list (the first
// drawing after which the list shows the rows it settles on), each within a
// second of the key. The list is the rectangle --list names (by default
// everything below the field): at each drawing that touches it the probe
// has the X server copy it into a pixmap of its own (a copy within the
// server, no read back), and once the second is over it compares those
// copies with the list as it settled. A list that only moves (a peer's
// filter field opening above it) or that still shows the rows of before is
// not counted: only the drawing of the rows the filter gives. A key after
// which the list settles as it was before the key has no list figure and is
// counted apart. The letter typed is "e" unless --key names another. The
// letter and the Backspace that takes it back are reported apart, never
// mixed in one figure: a peer may close its filter field on Backspace far
// sooner than it opens it for the letter.
//
// Drawing is observed with the Damage extension on the panel's own window:
// the X server reports it as it executes the program's drawing, so nothing
// here polls the server (reading back a 760 x 480 window costs Xvfb several
// milliseconds a time and delays the program it measures). The first round
// finds the panel's window and is not counted.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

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

// The next event that `wanted` accepts, within the seconds; none at the
// deadline. Other events are dropped.
template <class Wanted>
std::optional<XEvent> nextEvent(Display* display, double seconds, Wanted wanted) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (wanted(event)) return event;
        }
        fd_set descriptors;
        FD_ZERO(&descriptors);
        FD_SET(ConnectionNumber(display), &descriptors);
        timeval wait{0, 500};
        select(ConnectionNumber(display) + 1, &descriptors, nullptr, nullptr, &wait);
    }
    return std::nullopt;
}

std::optional<XEvent> nextEventOfType(Display* display, int type, double seconds) {
    return nextEvent(display, seconds, [type](const XEvent& event) { return event.type == type; });
}

void drain(Display* display, double seconds) {
    nextEvent(display, seconds, [](const XEvent&) { return false; });
}

// The application's window inside what was mapped: the window manager maps
// a frame of its own around it; the client is the window with WM_STATE.
Window clientWindow(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success) {
        if (data) XFree(data);
        if (type != None) return window;
    }
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int childCount = 0;
    Window found = None;
    if (XQueryTree(display, window, &root, &parent, &children, &childCount)) {
        for (unsigned int i = 0; i < childCount && found == None; ++i)
            found = clientWindow(display, children[i]);
        if (children) XFree(children);
    }
    return found;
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

// The pixels of a rectangle of a window or pixmap, without the bits the
// depth leaves unused (which need not agree between a window and a copy).
std::vector<std::uint32_t> areaPixels(Display* display, Drawable drawable, const XRectangle& area) {
    XImage* image = XGetImage(display, drawable, area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
    if (!image) return {};
    const std::uint32_t used = image->depth >= 32 ? ~0u : (1u << image->depth) - 1;
    std::vector<std::uint32_t> values;
    values.reserve(std::size_t(area.width) * area.height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) values.push_back(std::uint32_t(XGetPixel(image, x, y)) & used);
    XDestroyImage(image);
    return values;
}

bool overlaps(const XRectangle& a, const XRectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// At most this many copies of the list are kept for one key.
constexpr std::size_t maxListCopies = 200;

bool blank(const std::vector<char>& data) {
    return std::all_of(data.begin(), data.end(), [&](char c) { return c == data.front(); });
}

// Whether the first drawing was already the frame the panel settled on: a
// blinking text cursor may differ, a list drawn later would not.
bool sameFrame(const std::vector<char>& first, const std::vector<char>& settled) {
    if (first.size() != settled.size() || first.empty()) return false;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.size(); i += 4) differing += first[i] != settled[i];
    return differing * 4 * 100 < first.size();  // under 1% of the pixels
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

// Starts a command line split at spaces; the pid, or -1.
pid_t launch(const std::string& commandLine) {
    std::vector<std::string> words;
    std::istringstream split(commandLine);
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty()) return -1;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

bool run(const std::string& commandLine) {
    const pid_t pid = launch(commandLine);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Options {
    KeySym shortcut = NoSymbol;  // Ctrl+Alt+this shows the window, or:
    std::string showCommand;
    std::string hideCommand;  // empty: Escape hides the window
    int rounds = 20;
    // The rows of the search field, when the letter and the list are timed apart.
    std::optional<std::pair<int, int>> field;
    // The list's rectangle: left, top, right, bottom; none for everything
    // below the field.
    std::optional<std::array<int, 4>> list;
    // The letter typed and taken back each round.
    KeySym typed = XK_e;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-' && argv[i][1] == '-'; i += 2) {
        if (std::strcmp(argv[i], "--show") == 0)
            options.showCommand = argv[i + 1];
        else if (std::strcmp(argv[i], "--hide") == 0)
            options.hideCommand = argv[i + 1];
        else if (std::strcmp(argv[i], "--field") == 0) {
            int top = 0, bottom = 0;
            if (std::sscanf(argv[i + 1], "%d:%d", &top, &bottom) != 2 || top < 0 || bottom <= top)
                return std::nullopt;
            options.field = std::pair{top, bottom};
        } else if (std::strcmp(argv[i], "--list") == 0) {
            std::array<int, 4> edges{};
            if (std::sscanf(argv[i + 1], "%d:%d:%d:%d", &edges[0], &edges[1], &edges[2], &edges[3]) != 4 ||
                edges[0] < 0 || edges[1] < 0 || edges[2] <= edges[0] || edges[3] <= edges[1])
                return std::nullopt;
            options.list = edges;
        } else if (std::strcmp(argv[i], "--key") == 0) {
            options.typed = XStringToKeysym(argv[i + 1]);
            if (options.typed == NoSymbol) return std::nullopt;
        } else
            return std::nullopt;
    }
    if (options.showCommand.empty()) {
        if (i >= argc) return std::nullopt;
        options.shortcut = XStringToKeysym(argv[i++]);
        if (options.shortcut == NoSymbol) return std::nullopt;
    }
    if (i < argc) options.rounds = std::atoi(argv[i]);
    if (options.list && !options.field) return std::nullopt;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: PanelXBench SHORTCUT-KEY [ROUNDS]\n"
                     "       PanelXBench --show 'COMMAND ARG...' [--hide 'COMMAND ARG...'] [ROUNDS]\n"
                     "       either with [--field TOP:BOTTOM [--list LEFT:TOP:RIGHT:BOTTOM]] [--key LETTER]"
                     " first\n");
        return 2;
    }
    const bool byCommand = !options->showCommand.empty();
    const int rounds = options->rounds;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "the X server has no Damage extension\n");
        return 1;
    }
    const int damageNotify = damageEvent + XDamageNotify;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // The pointer out of the way, in the screen's corner: a row under it is
    // drawn again as its hover comes and goes, which is not the list's work.
    XWarpPointer(display, None, root, 0, 0, 0, 0, DisplayWidth(display, DefaultScreen(display)) - 1,
                 DisplayHeight(display, DefaultScreen(display)) - 1);
    XSync(display, False);
    Window panel = None;
    Damage damage = None;
    // Forgets what was drawn so far, so that the next DamageNotify is news.
    auto resetDamage = [&] {
        if (damage == None) return;
        XDamageSubtract(display, damage, None, None);
        XSync(display, False);
        drain(display, 0.001);
    };
    auto nextDrawing = [&](Clock::time_point start) -> std::optional<double> {
        if (!nextEvent(display, 5, [&](const XEvent& event) { return event.type == damageNotify; }))
            return std::nullopt;
        return millisecondsSince(start);
    };

    // With the field's rows: when the key's letter and the list were drawn.
    // Every drawing is reported with its rectangle, so the two can be told.
    struct KeyDrawings {
        std::optional<double> letter, list;
        // The list settled as it was before the key.
        bool listAsBefore = false;
    };
    GC copying = None;
    int panelDepth = 0;
    XRectangle listArea{};
    auto keyDrawings = [&](Clock::time_point start, const std::vector<std::uint32_t>& before) {
        KeyDrawings seen;
        const auto [fieldTop, fieldBottom] = *options->field;
        // The list as the server held it after each drawing that touched it.
        struct Copy {
            double at;
            Pixmap pixmap;
        };
        std::vector<Copy> copies;
        bool listTouched = false;
        nextEvent(display, 1.0, [&](const XEvent& event) {
            if (event.type != damageNotify) return false;
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const XRectangle& area = notify.area;
            const int top = area.y, bottom = area.y + area.height;
            if (bottom > fieldTop && top < fieldBottom && !seen.letter)
                seen.letter = millisecondsSince(start);
            listTouched = listTouched || overlaps(area, listArea);
            // The rectangles of one drawing come together; the list is
            // copied after the last of them.
            if (listTouched && !notify.more && copies.size() < maxListCopies) {
                const Pixmap copy =
                    XCreatePixmap(display, panel, listArea.width, listArea.height, panelDepth);
                XCopyArea(display, panel, copy, copying, listArea.x, listArea.y, listArea.width,
                          listArea.height, 0, 0);
                XFlush(display);
                copies.push_back({millisecondsSince(start), copy});
                listTouched = false;
            }
            return false;  // the whole second is watched
        });
        const std::vector<std::uint32_t> settled = areaPixels(display, panel, listArea);
        seen.listAsBefore = settled == before;
        for (const Copy& copy : copies) {
            if (!seen.list && !seen.listAsBefore &&
                areaPixels(display, copy.pixmap, {0, 0, listArea.width, listArea.height}) == settled)
                seen.list = copy.at;
            XFreePixmap(display, copy.pixmap);
        }
        return seen;
    };

    std::vector<double> mapped, drawn, typed;
    // What the typed letter and the Backspace after it drew, apart: the
    // field's echo and the list of each.
    struct KeyFigures {
        std::vector<double> field, list;
        // Keys after which the list settled as it was: no list figure.
        int listsAsBefore = 0;
    };
    KeyFigures afterLetter, afterBackspace;
    int blankFrames = 0, unfinishedFrames = 0;
    // Right after a first drawing: was that drawing the whole frame?
    auto checkFirstFrame = [&](double settleSeconds) {
        const std::vector<char> first = pixels(display, panel);
        drain(display, settleSeconds);
        const std::vector<char> settled = pixels(display, panel);
        if (blank(settled)) ++blankFrames;
        if (!sameFrame(first, settled)) ++unfinishedFrames;
    };
    for (int round = 0; round <= rounds; ++round) {
        const bool counted = round > 0;
        resetDamage();
        Clock::time_point start;
        pid_t shower = -1;
        if (byCommand) {
            start = Clock::now();
            shower = launch(options->showCommand);
            if (shower < 0) {
                std::fprintf(stderr, "cannot start %s\n", options->showCommand.c_str());
                return 1;
            }
        } else {
            key(display, XK_Control_L, true);
            key(display, XK_Alt_L, true);
            key(display, options->shortcut, true);
            key(display, options->shortcut, false);
            key(display, XK_Alt_L, false);
            start = Clock::now();
            key(display, XK_Control_L, false);  // the shortcut fires as it is let go
            XFlush(display);
        }
        const std::optional<XEvent> map = nextEventOfType(display, MapNotify, 5);
        if (shower > 0) waitpid(shower, nullptr, 0);
        if (!map) {
            std::fprintf(stderr, "round %d: the panel did not map\n", round);
            continue;
        }
        if (counted) mapped.push_back(millisecondsSince(start));
        if (panel == None) {
            panel = clientWindow(display, map->xmap.window);
            if (panel == None) {
                std::fprintf(stderr, "no application window in the mapped window\n");
                return 1;
            }
            damage = XDamageCreate(display, panel,
                                   options->field ? XDamageReportRawRectangles : XDamageReportNonEmpty);
            XWindowAttributes attributes;
            if (options->field && XGetWindowAttributes(display, panel, &attributes)) {
                XGCValues values;
                values.subwindow_mode = IncludeInferiors;
                copying = XCreateGC(display, panel, GCSubwindowMode, &values);
                panelDepth = attributes.depth;
                const auto edges = options->list.value_or(
                    std::array<int, 4>{0, options->field->second, attributes.width, attributes.height});
                const int right = std::min(edges[2], attributes.width);
                const int bottom = std::min(edges[3], attributes.height);
                listArea = XRectangle{short(edges[0]), short(edges[1]),
                                      (unsigned short)(std::max(1, right - edges[0])),
                                      (unsigned short)(std::max(1, bottom - edges[1]))};
            }
            drain(display, 0.3);
        } else if (auto took = nextDrawing(start)) {
            if (counted) drawn.push_back(*took);
            checkFirstFrame(0.3);
        }
        // The panel has settled: time a typed character and its undoing.
        for (KeySym typedKey : {options->typed, KeySym(XK_BackSpace)}) {
            std::vector<std::uint32_t> before;
            if (options->field) before = areaPixels(display, panel, listArea);
            resetDamage();
            const Clock::time_point keyStart = Clock::now();
            tap(display, typedKey);
            if (options->field) {
                const KeyDrawings seen = keyDrawings(keyStart, before);
                KeyFigures& figures = typedKey == XK_BackSpace ? afterBackspace : afterLetter;
                if (counted && seen.listAsBefore) ++figures.listsAsBefore;
                if (counted && seen.letter) figures.field.push_back(*seen.letter);
                if (counted && seen.list) figures.list.push_back(*seen.list);
                continue;
            }
            if (auto took = nextDrawing(keyStart)) {
                if (counted) typed.push_back(*took);
                checkFirstFrame(0.1);
            }
        }
        if (byCommand && !options->hideCommand.empty()) {
            if (!run(options->hideCommand))
                std::fprintf(stderr, "round %d: the hide command failed\n", round);
        } else {
            tap(display, XK_Escape);
        }
        if (!nextEventOfType(display, UnmapNotify, 5))
            std::fprintf(stderr, "round %d: the panel did not hide\n", round);
        drain(display, 0.3);
    }
    report(byCommand ? "command started to MapNotify" : "shortcut released to MapNotify", mapped);
    report(byCommand ? "command started to drawn pixels" : "shortcut released to drawn pixels", drawn);
    if (options->field) {
        report("letter to the letter drawn", afterLetter.field);
        report("letter to the filtered list drawn", afterLetter.list);
        report("Backspace to the field drawn", afterBackspace.field);
        report("Backspace to the whole list drawn", afterBackspace.list);
    } else {
        report("key to the panel drawn again", typed);
    }
    if (afterLetter.listsAsBefore > 0)
        std::printf("%d letters left the list as it was (not timed)\n", afterLetter.listsAsBefore);
    if (afterBackspace.listsAsBefore > 0)
        std::printf("%d Backspaces left the list as it was (not timed)\n", afterBackspace.listsAsBefore);
    if (blankFrames > 0) std::printf("%d drawings left a blank panel\n", blankFrames);
    if (unfinishedFrames > 0)
        std::printf("%d first drawings were not yet the settled frame\n", unfinishedFrames);
    if (copying != None) XFreeGC(display, copying);
    if (damage != None) XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return mapped.empty() ? 1 : 0;
}
