// A program's start measured from outside, up to its tray icon: the probe
// is the display's XEmbed system tray (it owns the tray selection and
// announces itself, as a panel's tray does), starts the command and reports
// the milliseconds from starting it to the program's request to dock its
// icon. With --line FILE TEXT it also reports when FILE first holds TEXT
// after what it held at the start (a program's own "launched" line; the
// file is read every millisecond).
//   TrayProbe [--line FILE TEXT] COMMAND [ARG…]
// Prints "pid PID", "tray MS" and, with --line, "line MS", one a line; the
// program is left running (bench/app/start_bench.sh ends it), its standard
// output sent to /dev/null. Exits 1 when nothing docks within 120 s. Run it
// on a display without another tray.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/select.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Whether what was written to the file after its first `from` bytes holds the text.
bool fileHolds(const std::string& path, std::streamoff from, const std::string& text) {
    std::ifstream file(path);
    if (!file || !file.seekg(from)) return false;
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str().find(text) != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    std::optional<std::pair<std::string, std::string>> line;
    if (argc > 3 && std::strcmp(argv[1], "--line") == 0) {
        line = std::pair{std::string(argv[2]), std::string(argv[3])};
        first = 4;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: TrayProbe [--line FILE TEXT] COMMAND [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const Window tray = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const std::string selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, selectionName.c_str(), False);
    const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
    XSetSelectionOwner(display, selection, tray, CurrentTime);
    if (XGetSelectionOwner(display, selection) != tray) {
        std::fprintf(stderr, "another tray owns %s\n", selectionName.c_str());
        return 1;
    }
    XEvent manager{};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = XInternAtom(display, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = long(selection);
    manager.xclient.data.l[2] = long(tray);
    XSendEvent(display, root, False, StructureNotifyMask, &manager);
    XSync(display, False);

    // A log that earlier runs wrote to is read from its end as it is now.
    std::streamoff logged = 0;
    if (line) {
        std::ifstream earlier(line->first, std::ios::ate);
        if (earlier) logged = earlier.tellg();
    }
    const Clock::time_point start = Clock::now();
    // The program's output goes nowhere: a caller that reads the probe's
    // output through a pipe would otherwise wait for the program to end.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[first], &actions, nullptr, argv + first, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[first]);
        return 1;
    }
    std::printf("pid %d\n", int(pid));
    std::fflush(stdout);
    std::optional<double> docked, lineSeen;
    const auto deadline = start + std::chrono::seconds(120);
    while ((!docked || (line && !lineSeen)) && Clock::now() < deadline) {
        while (!docked && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // SYSTEM_TRAY_REQUEST_DOCK is opcode 0.
            if (event.type == ClientMessage && event.xclient.message_type == opcode &&
                event.xclient.data.l[1] == 0)
                docked = millisecondsSince(start);
        }
        if (line && !lineSeen && fileHolds(line->first, logged, line->second))
            lineSeen = millisecondsSince(start);
        fd_set descriptors;
        FD_ZERO(&descriptors);
        FD_SET(ConnectionNumber(display), &descriptors);
        timeval wait{0, 1000};
        select(ConnectionNumber(display) + 1, &descriptors, nullptr, nullptr, &wait);
    }
    if (docked) std::printf("tray %.1f\n", *docked);
    if (lineSeen) std::printf("line %.1f\n", *lineSeen);
    XDestroyWindow(display, tray);
    XCloseDisplay(display);
    return docked ? 0 : 1;
}
