#include "platform/linux/X11KeyTap.h"

#include "platform/Clock.h"
#include "platform/OwnKeyEvents.h"
#include "platform/linux/X11Display.h"
#include "platform/linux/X11KeyLayout.h"
#include "platform/linux/X11KeyMapping.h"
#include "platform/linux/X11ModifierMap.h"

#include <QPointer>

#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace stashwell {

namespace {

// A press held back for the main thread's answer. Guarded by the session's
// decision mutex.
struct Decision {
    enum class State { pending, claimed, answered, expired };
    State state = State::pending;
    bool swallow = false;
};

struct Grab {
    std::uint32_t keyCode;
    unsigned int mask;
    auto operator<=>(const Grab&) const = default;
};

}  // namespace

struct X11KeyTap::Session {
    Session(Clock& clock, OwnKeyEvents& own, KeyTapRules& rules, std::unique_ptr<X11Display> display)
        : clock(clock), own(own), rules(rules), display(std::move(display)) {
        for (auto& key : down) key = false;
    }
    ~Session() {
        if (wakeFd >= 0) ::close(wakeFd);
    }

    Clock& clock;
    OwnKeyEvents& own;
    KeyTapRules& rules;
    std::unique_ptr<X11Display> display;
    int xinputOpcode = 0;
    int keyboard = 0;  // the master keyboard's XInput device
    int xkbEventBase = 0;
    int wakeFd = -1;

    // Main thread only.
    KeyTapReceiver* receiver = nullptr;
    QPointer<X11KeyTap> owner;

    // Shared by both threads.
    std::atomic<bool> stopping{false};
    std::atomic<bool> keysDirty{true};
    std::array<std::atomic<bool>, 256> down;
    std::atomic<double> lastKeyDownAt{NAN};
    std::mutex decisionMutex;
    std::condition_variable decisionChanged;

    // The tap's thread only.
    X11ModifierMap modifiers;
    std::set<Grab> grabs;
    std::set<std::uint32_t> heldBack;  // the key codes that have grabs
    std::set<Grab> refused;            // held by another program: not tried again until the keys change
    KeyTapRules::DecidedKeys grabbedFor;
    bool layoutDirty = false;

    void wake() const {
        const std::uint64_t one = 1;
        // A full counter means a wake-up is pending already.
        static_cast<void>(::write(wakeFd, &one, sizeof one));
    }
};

namespace {

using Session = X11KeyTap::Session;

bool isDown(const Session& s, std::uint32_t code) { return code < s.down.size() && s.down[code]; }
void setDown(Session& s, std::uint32_t code, bool value) {
    if (code < s.down.size()) s.down[code] = value;
}

// MARK: to the main thread

void observe(const std::shared_ptr<Session>& s, const KeyEvent& event) {
    s->clock.dispatch([s, event] {
        if (s->receiver) s->receiver->observe(event);
    });
}

// For events that can no longer be held back: the receiver still decides,
// to keep its state, but its answer has nothing left to act on.
void decideLate(const std::shared_ptr<Session>& s, const KeyEvent& event) {
    s->clock.dispatch([s, event] {
        if (s->receiver) static_cast<void>(s->receiver->decide(event));
    });
}

template <typename Signal, typename... Args>
void notifyOwner(const std::shared_ptr<Session>& s, Signal signal, Args... args) {
    s->clock.dispatch([s, signal, args...] {
        if (s->owner && s->receiver) emit(s->owner.data()->*signal)(args...);
    });
}

// The receiver's answer for a held-back press: true swallows. An answer
// that does not come within the bound (or a tap that stops meanwhile) lets
// the press pass; the receiver then sees it as observed.
bool decideHeld(const std::shared_ptr<Session>& s, const KeyEvent& event) {
    auto decision = std::make_shared<Decision>();
    s->clock.dispatch([s, decision, event] {
        bool claimed = false;
        {
            std::lock_guard lock(s->decisionMutex);
            if (decision->state == Decision::State::pending) {
                decision->state = Decision::State::claimed;
                claimed = true;
            }
        }
        if (!claimed) {  // it went on undecided
            if (s->receiver) s->receiver->observe(event);
            return;
        }
        const bool swallow = s->receiver && s->receiver->decide(event);
        {
            std::lock_guard lock(s->decisionMutex);
            decision->swallow = swallow;
            decision->state = Decision::State::answered;
        }
        s->decisionChanged.notify_all();
    });
    std::unique_lock lock(s->decisionMutex);
    const auto answered = [&] { return decision->state == Decision::State::answered || s->stopping; };
    s->decisionChanged.wait_for(lock, X11KeyTap::decisionBound, answered);
    // A decision under way is quick to finish; one more bound, then the key goes on regardless.
    if (decision->state == Decision::State::claimed)
        s->decisionChanged.wait_for(lock, X11KeyTap::decisionBound, answered);
    if (decision->state == Decision::State::answered) return decision->swallow;
    const bool timedOut = !s->stopping;
    decision->state = Decision::State::expired;
    lock.unlock();
    if (timedOut) notifyOwner(s, &KeyTap::decisionTimedOut);
    return false;
}

// MARK: grabs

std::set<Grab> wantedGrabs(const Session& s, const KeyTapRules::DecidedKeys& keys) {
    const unsigned int numLock = s.modifiers.numLockMask();
    const unsigned int locks[] = {0u, LockMask, numLock, LockMask | numLock};
    std::set<Grab> wanted;
    const auto add = [&](std::uint32_t code, unsigned int mask) {
        if (code == 0 || code > 255) return;
        for (unsigned int lock : locks) wanted.insert({code, mask | lock});
    };
    add(keys.v, ControlMask);
    add(keys.v, ControlMask | ShiftMask);
    add(keys.d, ControlMask);
    add(keys.z, ControlMask);
    // An awaited key's presses (its repeats) are held back whatever the
    // modifiers: the user may have let go of Ctrl meanwhile.
    std::vector<unsigned int> bits;
    for (KeyFlags flag : {keyFlag::shift, keyFlag::control, keyFlag::alt, keyFlag::super, keyFlag::altGr})
        if (const unsigned int mask = s.modifiers.maskOf(flag); mask && mask != numLock) bits.push_back(mask);
    for (std::uint32_t code : keys.awaiting) {
        for (unsigned int combination = 0; combination < (1u << bits.size()); ++combination) {
            unsigned int mask = 0;
            for (std::size_t i = 0; i < bits.size(); ++i)
                if (combination & (1u << i)) mask |= bits[i];
            add(code, mask);
        }
    }
    return wanted;
}

QString describe(const Grab& grab) {
    return QStringLiteral("key %1 with modifiers 0x%2").arg(grab.keyCode).arg(grab.mask, 0, 16);
}

// Grabs each combination with XInput 2 on the master keyboard. A core key
// grab would do the same, but the server hands the press it takes to its
// grabber and, when replayed, to the window with the layout group cleared
// from its state: a Dvorak Control+E replayed would type Control+D.
void grabWithXInput(Session& s, std::uint32_t code, const std::vector<unsigned int>& masks,
                    std::set<Grab>& refused) {
    Display* d = s.display->get();
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_KeyPress);
    XISetMask(bits, XI_KeyRelease);
    XIEventMask events{s.keyboard, int(sizeof bits), bits};
    std::vector<XIGrabModifiers> modifiers;
    for (unsigned int mask : masks) modifiers.push_back({int(mask), 0});
    XIGrabKeycode(d, s.keyboard, int(code), s.display->root(), XIGrabModeSync, XIGrabModeAsync, False,
                  &events, int(modifiers.size()), modifiers.data());
    // Another program's XInput grab of a combination shows in its status.
    for (const XIGrabModifiers& modifier : modifiers)
        if (modifier.status != 0) refused.insert({code, unsigned(modifier.modifiers)});
}

void ungrabWithXInput(Session& s, const Grab& grab) {
    XIGrabModifiers modifier{int(grab.mask), 0};
    XIUngrabKeycode(s.display->get(), s.keyboard, int(grab.keyCode), s.display->root(), 1, &modifier);
}

void applyGrabs(const std::shared_ptr<Session>& s) {
    const KeyTapRules::DecidedKeys keys = s->rules.decidedKeys();
    if (keys.v != s->grabbedFor.v || keys.d != s->grabbedFor.d || keys.z != s->grabbedFor.z)
        s->refused.clear();
    s->grabbedFor = keys;
    Display* d = s->display->get();
    const Window root = s->display->root();
    std::set<Grab> wanted = wantedGrabs(*s, keys);
    for (const Grab& grab : s->refused) wanted.erase(grab);
    for (const Grab& grab : s->grabs)
        if (!wanted.contains(grab)) ungrabWithXInput(*s, grab);
    std::vector<Grab> added;
    for (const Grab& grab : wanted)
        if (!s->grabs.contains(grab)) added.push_back(grab);
    // Another program's core grab of a combination does not keep an XInput
    // grab from taking it: each combination is first grabbed the core way,
    // which fails when another program holds it, and let go again. All in
    // one round trip; only when some are held is each tried alone, to learn
    // which, and those are not tried again until the keys change.
    const auto probeEach = [&](const std::vector<Grab>& grabs) {
        for (const Grab& grab : grabs)
            XGrabKey(d, int(grab.keyCode), grab.mask, root, False, GrabModeAsync, GrabModeAsync);
    };
    std::set<Grab> refused;
    if (s->display->trapErrors([&] { probeEach(added); }) != 0) {
        for (const Grab& grab : added)
            if (s->display->trapErrors([&] { probeEach({grab}); }) != 0) refused.insert(grab);
    }
    for (const Grab& grab : added) XUngrabKey(d, int(grab.keyCode), grab.mask, root);
    std::map<std::uint32_t, std::vector<unsigned int>> byKey;
    for (const Grab& grab : added)
        if (!refused.contains(grab)) byKey[grab.keyCode].push_back(grab.mask);
    for (const auto& [code, masks] : byKey) grabWithXInput(*s, code, masks, refused);
    XSync(d, False);
    QStringList unavailable;
    for (const Grab& grab : refused) {
        s->refused.insert(grab);
        wanted.erase(grab);
        unavailable << describe(grab);
    }
    s->grabs = std::move(wanted);
    s->heldBack.clear();
    for (std::uint32_t code : {keys.v, keys.d, keys.z})
        if (code != 0) s->heldBack.insert(code);
    s->heldBack.insert(keys.awaiting.begin(), keys.awaiting.end());
    if (!unavailable.isEmpty())
        notifyOwner(s, &KeyTap::keysUnavailable,
                    QStringLiteral("held by another program: ") + unavailable.join(QStringLiteral(", ")));
}

void releaseGrabs(Session& s) {
    for (const Grab& grab : s.grabs) ungrabWithXInput(s, grab);
    s.grabs.clear();
    XSync(s.display->get(), False);
}

// MARK: events

KeyFlags flagsOfDownModifiers(const Session& s) {
    KeyFlags flags = 0;
    for (const auto& [code, flag] : s.modifiers.keys())
        if (isDown(s, code)) flags |= flag;
    return flags;
}

void noteKeyDown(Session& s) { s.lastKeyDownAt = s.clock.uptime(); }

// Sends the event where it belongs: decided late when the rules want it
// decided and no grab could hold it (an awaited release, a screenshot key),
// observed otherwise. A press of a held-back key that arrives here escaped
// its grab (another program holds the combination): it reached the
// application, so it is only observed.
void route(const std::shared_ptr<Session>& s, const KeyEvent& event) {
    const bool key = event.type == KeyEventType::keyDown || event.type == KeyEventType::keyUp;
    const bool escaped = event.type == KeyEventType::keyDown && s->heldBack.contains(event.keyCode);
    if (key && !escaped && s->rules.needsSyncDecision(event))
        decideLate(s, event);
    else
        observe(s, event);
}

// Whether the grabbed event of this same press is queued: the server sends
// the raw event first, then the grabbed one, while handling one input event.
// A grabbed press freezes the keyboard until it is answered, so a grabbed
// press in the queue can only be this one's twin.
bool hasGrabbedTwin(Session& s) {
    Display* d = s.display->get();
    XSync(d, False);
    struct Wanted {
        int extension;
        bool found = false;
    } wanted{s.xinputOpcode};
    XEvent unused;
    // The predicate never accepts, so the whole queue is looked at and left
    // as it is. A queued XInput event's kind is known before its data is read.
    XCheckIfEvent(
        d, &unused,
        [](Display*, XEvent* event, XPointer argument) -> Bool {
            auto* w = reinterpret_cast<Wanted*>(argument);
            if (event->type == GenericEvent && event->xcookie.extension == w->extension &&
                event->xcookie.evtype == XI_KeyPress)
                w->found = true;
            return False;
        },
        reinterpret_cast<XPointer>(&wanted));
    return wanted.found;
}

void keyEvent(const std::shared_ptr<Session>& s, std::uint32_t code, bool press, bool repeatFlag) {
    Session& session = *s;
    if (session.own.consume(code, press)) {
        if (press && !session.modifiers.flagOf(code)) noteKeyDown(session);
        return;
    }
    const std::optional<KeyFlags> modifier = session.modifiers.flagOf(code);
    bool autorepeat = false;
    if (press) {
        // A modifier key does not repeat: pressed while down, its release was lost.
        autorepeat = !modifier && (repeatFlag || isDown(session, code));
        setDown(session, code, true);
        if (!modifier) noteKeyDown(session);
    } else {
        if (!isDown(session, code)) return;  // released twice
        setDown(session, code, false);
    }
    KeyEvent event;
    event.keyCode = code;
    event.flags = flagsOfDownModifiers(session);
    event.autorepeat = autorepeat;
    if (modifier) {
        event.type = KeyEventType::modifiersChanged;
        event.modifierKey = *modifier;
    } else {
        event.type = press ? KeyEventType::keyDown : KeyEventType::keyUp;
    }
    route(s, event);
}

void rawEvent(const std::shared_ptr<Session>& s, const XIRawEvent& raw) {
    const auto code = std::uint32_t(raw.detail);
    switch (raw.evtype) {
        case XI_RawKeyPress:
            if (s->heldBack.contains(code) && hasGrabbedTwin(*s)) return;
            keyEvent(s, code, true, raw.flags & XIKeyRepeat);
            return;
        case XI_RawKeyRelease:
            keyEvent(s, code, false, false);
            return;
        case XI_RawButtonPress: {
            if (raw.detail >= 4 && raw.detail <= 7) return;  // wheel steps, not presses
            KeyEvent event;
            event.type = KeyEventType::mouseDown;
            event.flags = flagsOfDownModifiers(*s);
            observe(s, event);
            return;
        }
        default:
            return;
    }
}

// A press taken by one of our grabs: the keyboard waits until it is
// swallowed (consumed, keyboard let go) or replayed to its window.
void grabbedPress(const std::shared_ptr<Session>& s, const XIDeviceEvent& key) {
    Display* d = s->display->get();
    const auto code = std::uint32_t(key.detail);
    bool swallow = false;
    if (s->own.consume(code, true)) {
        noteKeyDown(*s);
    } else {
        KeyEvent event;
        event.type = KeyEventType::keyDown;
        event.keyCode = code;
        event.flags = s->modifiers.flagsOfState(unsigned(key.mods.effective));
        // The keyboard repeats a held key as presses; the grab takes each one.
        event.autorepeat = isDown(*s, code);
        setDown(*s, code, true);
        noteKeyDown(*s);
        swallow = decideHeld(s, event);
    }
    // A swallowed press's release then reaches the application, which
    // ignores a release it never saw pressed.
    if (swallow)
        XIUngrabDevice(d, key.deviceid, CurrentTime);
    else
        XIAllowEvents(d, key.deviceid, XIReplayDevice, CurrentTime);
    XFlush(d);
}

void xkbEvent(Session& s, const XEvent& event) {
    const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
    switch (xkb.any.xkb_type) {
        case XkbNewKeyboardNotify:
        case XkbMapNotify:
            s.layoutDirty = true;
            return;
        case XkbStateNotify:
            if (xkb.state.changed & XkbGroupStateMask) s.layoutDirty = true;
            return;
        default:
            return;
    }
}

void handle(const std::shared_ptr<Session>& s, XEvent& event) {
    Display* d = s->display->get();
    if (event.type == GenericEvent && event.xcookie.extension == s->xinputOpcode) {
        if (XGetEventData(d, &event.xcookie)) {
            switch (event.xcookie.evtype) {
                case XI_KeyPress:
                    grabbedPress(s, *static_cast<const XIDeviceEvent*>(event.xcookie.data));
                    break;
                case XI_KeyRelease:
                    // Only while one of our grabs holds the keyboard, which none keeps.
                    keyEvent(s, std::uint32_t(static_cast<const XIDeviceEvent*>(event.xcookie.data)->detail),
                             false, false);
                    break;
                default:
                    rawEvent(s, *static_cast<const XIRawEvent*>(event.xcookie.data));
                    break;
            }
            XFreeEventData(d, &event.xcookie);
        }
        return;
    }
    switch (event.type) {
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            if (event.xmapping.request == MappingPointer) return;
            s->modifiers = X11ModifierMap::read(d);
            s->refused.clear();
            s->keysDirty = true;
            s->layoutDirty = true;
            return;
        default:
            if (event.type == s->xkbEventBase) xkbEvent(*s, event);
            return;
    }
}

void run(const std::shared_ptr<Session>& s) {
    // The system's limit is 15 characters.
    pthread_setname_np(pthread_self(), std::string("Stashwell key tap").substr(0, 15).c_str());
    Display* d = s->display->get();
    pollfd watched[2] = {{ConnectionNumber(d), POLLIN, 0}, {s->wakeFd, POLLIN, 0}};
    while (!s->stopping) {
        if (s->keysDirty.exchange(false)) applyGrabs(s);
        while (!s->stopping && XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            handle(s, event);
            if (s->keysDirty.exchange(false)) applyGrabs(s);
        }
        if (s->layoutDirty) {
            s->layoutDirty = false;
            notifyOwner(s, &KeyTap::layoutChanged);
        }
        if (s->stopping) break;
        if (s->display->connectionLost()) {
            notifyOwner(s, &KeyTap::keysUnavailable, QStringLiteral("the connection to the display is lost"));
            return;
        }
        if (::poll(watched, 2, -1) < 0 && errno != EINTR) break;
        if (watched[1].revents & POLLIN) {
            std::uint64_t count = 0;
            static_cast<void>(::read(s->wakeFd, &count, sizeof count));
        }
    }
    releaseGrabs(*s);
}

}  // namespace

X11KeyTap::X11KeyTap(Clock& clock, OwnKeyEvents& ownEvents, QObject* parent)
    : KeyTap(parent), clock_(clock), ownEvents_(ownEvents) {}

X11KeyTap::~X11KeyTap() { stop(); }

Result<void> X11KeyTap::install(KeyTapRules& rules, KeyTapReceiver& receiver) {
    if (session_) return Result<void>::success();
    auto display = X11Display::open();
    if (!display) return PlatformError{QStringLiteral("no display")};
    Display* d = display->get();
    int opcode = 0, event = 0, error = 0;
    int major = 2, minor = 1;
    if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(d, &major, &minor) != Success || (major == 2 && minor < 1))
        return PlatformError{QStringLiteral("the display has no XInput 2.1")};
    int keyboard = 0;
    int devices = 0;
    if (XIDeviceInfo* info = XIQueryDevice(d, XIAllMasterDevices, &devices)) {
        for (int i = 0; i < devices && keyboard == 0; ++i)
            if (info[i].use == XIMasterKeyboard) keyboard = info[i].deviceid;
        XIFreeDeviceInfo(info);
    }
    if (keyboard == 0) return PlatformError{QStringLiteral("the display has no keyboard")};
    int xkbOpcode = 0, xkbEvent = 0, xkbError = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
    if (!XkbQueryExtension(d, &xkbOpcode, &xkbEvent, &xkbError, &xkbMajor, &xkbMinor))
        return PlatformError{QStringLiteral("the display has no XKB")};
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) return PlatformError{QStringLiteral("eventfd failed"), errno};

    // Repeats of a grabbed key come as presses only, not release-press pairs.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(d, True, &detectable);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    XISelectEvents(d, display->root(), &mask, 1);
    const unsigned int layoutEvents = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(d, XkbUseCoreKbd, layoutEvents, layoutEvents);
    XkbSelectEventDetails(d, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);

    auto session = std::make_shared<Session>(clock_, ownEvents_, rules, std::move(display));
    session->xinputOpcode = opcode;
    session->keyboard = keyboard;
    session->xkbEventBase = xkbEvent;
    session->wakeFd = wakeFd;
    session->receiver = &receiver;
    session->owner = this;
    session->modifiers = X11ModifierMap::read(d);
    // Keys held while the tap starts are down; their releases are real.
    char keys[32] = {};
    XQueryKeymap(d, keys);
    for (std::uint32_t code = 0; code < 256; ++code)
        if (keys[code / 8] & (1 << (code % 8))) session->down[code] = true;
    XSync(d, False);
    session_ = session;
    thread_ = std::thread([session] { run(session); });
    return Result<void>::success();
}

void X11KeyTap::stop() {
    if (!session_) return;
    session_->receiver = nullptr;
    {
        std::lock_guard lock(session_->decisionMutex);
        session_->stopping = true;
    }
    session_->decisionChanged.notify_all();
    session_->wake();
    thread_.join();
    // Work dispatched by the thread may still hold the session; the display
    // is of no use to it.
    session_->display.reset();
    session_.reset();
}

void X11KeyTap::keysChanged() {
    if (!session_) return;
    session_->keysDirty = true;
    session_->wake();
}

bool X11KeyTap::isKeyDown(std::uint32_t keyCode) const { return session_ && isDown(*session_, keyCode); }

std::optional<double> X11KeyTap::lastKeyDownAt() const {
    if (!session_) return std::nullopt;
    const double at = session_->lastKeyDownAt;
    if (std::isnan(at)) return std::nullopt;
    return at;
}

std::optional<std::uint32_t> X11KeyTap::keyCode(Qt::Key key) const {
    if (!lookup_) lookup_ = X11Display::shared();
    if (!lookup_) return std::nullopt;
    Display* d = lookup_->get();
    // The layout may have changed since the last lookup.
    XSync(d, False);
    XEvent event;
    while (XCheckTypedEvent(d, MappingNotify, &event)) XRefreshKeyboardMapping(&event.xmapping);
    const auto sym = X11KeyMapping::keySym(key);
    return sym ? X11KeyLayout::keyCode(d, *sym) : std::nullopt;
}

}  // namespace stashwell
