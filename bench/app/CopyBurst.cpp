// Another program's burst of copies, at a rate a shell loop of xclip starts
// cannot reach on a busy machine: one X client owns CLIPBOARD and gives it a
// new text ("burst 1", "burst 2", …) COUNT times at RATE a second, setting
// the selection's owner again each time (so every change is announced as a
// copy in another application would be) and answering every request with the
// text it holds when the request arrives. After the last copy it goes on
// answering for LINGER seconds, so the last text can still be read.
//   CopyBurst COUNT RATE [LINGER-SECONDS [HANDED-FILE]]
// It prints how many copies it made in how long, how many requests for the
// text it answered and how many different texts those answers held; with
// HANDED-FILE it writes those texts there, one a line, so a reader can be
// checked for texts it was given but did not keep.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Atoms {
    Atom clipboard;
    Atom targets;
    Atom utf8;
    Atom text;
    Atom plainUtf8;
    Atom plain;
};

struct Owner {
    Display* display;
    Window window;
    Atoms atoms;
    std::string text;
    long copy = 0;
    long answered = 0;
    // A reader may ask for one text more than once (in several forms, or
    // again before the next copy): each text is counted and written once.
    long lastHanded = 0;
    long textsHanded = 0;
    std::FILE* handedLog = nullptr;
};

void noteHanded(Owner& owner) {
    ++owner.answered;
    if (owner.copy == owner.lastHanded) return;
    owner.lastHanded = owner.copy;
    ++owner.textsHanded;
    if (owner.handedLog != nullptr) std::fprintf(owner.handedLog, "%s\n", owner.text.c_str());
}

bool isTextTarget(const Atoms& atoms, Atom target) {
    return target == atoms.utf8 || target == XA_STRING || target == atoms.text || target == atoms.plainUtf8 ||
           target == atoms.plain;
}

void answer(Owner& owner, const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Clients older than the conventions name no property: the target is it.
    reply.property = request.property == None ? request.target : request.property;
    const Atoms& atoms = owner.atoms;
    if (request.selection != atoms.clipboard) {
        reply.property = None;
    } else if (request.target == atoms.targets) {
        const Atom offered[] = {atoms.targets, atoms.utf8,      XA_STRING,
                                atoms.text,    atoms.plainUtf8, atoms.plain};
        XChangeProperty(owner.display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), sizeof offered / sizeof offered[0]);
    } else if (isTextTarget(atoms, request.target)) {
        const Atom type = request.target == atoms.text ? atoms.utf8 : request.target;
        XChangeProperty(owner.display, request.requestor, reply.property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(owner.text.data()),
                        static_cast<int>(owner.text.size()));
        noteHanded(owner);
    } else {
        reply.property = None;
    }
    XSendEvent(owner.display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

// Answers whatever has arrived, then waits for more until `until`.
void serveUntil(Owner& owner, Clock::time_point until) {
    const int connection = ConnectionNumber(owner.display);
    while (true) {
        while (XPending(owner.display) > 0) {
            XEvent event;
            XNextEvent(owner.display, &event);
            if (event.type == SelectionRequest) answer(owner, event.xselectionrequest);
        }
        XFlush(owner.display);
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero()) return;
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        timeval timeout{static_cast<time_t>(micros / 1000000), static_cast<suseconds_t>(micros % 1000000)};
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        if (select(connection + 1, &readable, nullptr, nullptr, &timeout) < 0) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s COUNT RATE [LINGER-SECONDS [HANDED-FILE]]\n", argv[0]);
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    const double rate = std::strtod(argv[2], nullptr);
    const double linger = argc > 3 ? std::strtod(argv[3], nullptr) : 2.0;
    if (count <= 0 || rate <= 0 || linger < 0) {
        std::fprintf(stderr, "CopyBurst: COUNT and RATE must be positive, LINGER-SECONDS not negative\n");
        return 2;
    }
    std::FILE* handedLog = nullptr;
    if (argc > 4 && (handedLog = std::fopen(argv[4], "w")) == nullptr) {
        std::perror(argv[4]);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "CopyBurst: cannot open the display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XClassHint hint{const_cast<char*>("copyburst"), const_cast<char*>("CopyBurst")};
    XSetClassHint(display, window, &hint);
    Owner owner{display,
                window,
                Atoms{XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, "TARGETS", False),
                      XInternAtom(display, "UTF8_STRING", False), XInternAtom(display, "TEXT", False),
                      XInternAtom(display, "text/plain;charset=utf-8", False),
                      XInternAtom(display, "text/plain", False)},
                {}};
    owner.handedLog = handedLog;

    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const auto start = Clock::now();
    long made = 0;
    for (long i = 1; i <= count; ++i) {
        owner.copy = i;
        owner.text = "burst " + std::to_string(i);
        XSetSelectionOwner(display, owner.atoms.clipboard, window, CurrentTime);
        if (XGetSelectionOwner(display, owner.atoms.clipboard) != window) {
            std::fprintf(stderr, "CopyBurst: could not take the clipboard for copy %ld\n", i);
            XCloseDisplay(display);
            return 1;
        }
        ++made;
        serveUntil(owner, start + interval * i);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    serveUntil(owner, Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(linger)));
    std::printf("copies made: %ld in %.2f s (%.0f a second); reads answered: %ld, texts handed out: %ld\n",
                made, seconds, made / seconds, owner.answered, owner.textsHanded);
    XCloseDisplay(display);
    if (handedLog != nullptr && std::fclose(handedLog) != 0) {
        std::perror(argv[4]);
        return 1;
    }
    return 0;
}
