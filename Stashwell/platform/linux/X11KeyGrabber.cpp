/*
 * Turns key combinations into key grabs on an X connection of its own and reports them as pressed
 * and released signals. A grab that succeeds is recorded with its key code and modifier mask; the
 * event loop compares key presses with these records and remembers each matched key until its
 * release. The socket notifier runs that loop, and so does a timer call after each successful
 * grab. When the keyboard mapping changes, the recorded combinations are released and requested
 * again with newly looked up key codes.
 */
#include "platform/linux/X11KeyGrabber.h"

#include "platform/linux/X11Display.h"
#include "platform/linux/X11KeyMapping.h"

#include <QSocketNotifier>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace stashwell {

X11KeyGrabber::X11KeyGrabber(QObject* parent) : KeyGrabber(parent), display_(X11Display::open()) {
    if (!display_) return;
    Bool supported = False;
    // Without this a held key sends a release before each repeated press, which would empty down_
    // and emit both signals again and again.
    XkbSetDetectableAutoRepeat(display_->get(), True, &supported);
    notifier_ = new QSocketNotifier(ConnectionNumber(display_->get()), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11KeyGrabber::processEvents);
}

X11KeyGrabber::~X11KeyGrabber() {
    if (!display_) return;
    for (const Grab& grab : grabs_) setGrab(grab, false);
}

QList<unsigned int> X11KeyGrabber::lockVariants() const {
    unsigned int numLock = 0;
    XModifierKeymap* map = XGetModifierMapping(display_->get());
    const KeyCode numLockCode = XKeysymToKeycode(display_->get(), XK_Num_Lock);
    // Unused slots of the modifier map hold 0, so a key code of 0 would match them and name a
    // wrong modifier.
    if (map && numLockCode != 0) {
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int k = 0; k < map->max_keypermod; ++k) {
                if (map->modifiermap[modifier * map->max_keypermod + k] == numLockCode)
                    numLock = 1u << modifier;
            }
        }
    }
    if (map) XFreeModifiermap(map);
    // With Num Lock in row 4, numLock is 1 << 4 = 16 and the variants are 0, 2, 16 and 18. Without
    // a Num Lock key they are 0, 2, 0 and 2; the repeats only replace our own grabs.
    return {0u, LockMask, numLock, LockMask | numLock};
}

// A refusal comes back later as an X error, so callers that need the answer wrap this in
// trapErrors().
void X11KeyGrabber::setGrab(const Grab& grab, bool on) const {
    for (unsigned int variant : lockVariants()) {
        if (on)
            XGrabKey(display_->get(), int(grab.keyCode), grab.mask | variant, display_->root(), False,
                     GrabModeAsync, GrabModeAsync);
        else
            XUngrabKey(display_->get(), int(grab.keyCode), grab.mask | variant, display_->root());
    }
}

Result<void> X11KeyGrabber::grab(QKeyCombination combination) {
    if (!display_) return PlatformError{QStringLiteral("no display")};
    // A second record would outlive ungrab(), which releases the keys but removes only the first
    // match.
    for (const Grab& existing : grabs_) {
        if (existing.combination == combination) return PlatformError{QStringLiteral("grabbed already")};
    }
    const auto sym = X11KeyMapping::keySym(combination.key());
    const KeyCode code = sym ? XKeysymToKeycode(display_->get(), *sym) : 0;
    // To XGrabKey a key code of 0 means any key, so going on would grab the whole keyboard for
    // this mask.
    if (code == 0) return PlatformError{QStringLiteral("the key is not on the keyboard")};
    const Grab grab{combination, code, X11KeyMapping::modifierMask(combination.keyboardModifiers())};
    // Another program holding any variant answers BadAccess: then we hold none.
    const int error = display_->trapErrors([&] { setGrab(grab, true); });
    if (error != 0) {
        // One refused variant leaves the others granted. Ungrabbing the refused one as well does
        // no harm, as it cannot touch another client's grab.
        display_->trapErrors([&] { setGrab(grab, false); });
        return PlatformError{QStringLiteral("another program holds the combination"), error};
    }
    grabs_.append(grab);
    // Events read while waiting for the server's answer sit in Xlib's queue,
    // where the socket notifier cannot see them.
    QTimer::singleShot(0, this, &X11KeyGrabber::processEvents);
    return Result<void>::success();
}

void X11KeyGrabber::ungrab(QKeyCombination combination) {
    if (!display_) return;
    for (qsizetype i = 0; i < grabs_.size(); ++i) {
        if (grabs_[i].combination != combination) continue;
        display_->trapErrors([&] { setGrab(grabs_[i], false); });
        // If the key is down now, its release will find no entry and emit nothing.
        down_.remove(grabs_[i].keyCode);
        grabs_.removeAt(i);
        return;
    }
}

std::optional<unsigned int> X11KeyGrabber::grabbedKeyCode(QKeyCombination combination) const {
    for (const Grab& grab : grabs_) {
        if (grab.combination == combination) return grab.keyCode;
    }
    return std::nullopt;
}

void X11KeyGrabber::followKeyboardMapping() {
    // The grabs are on key positions; after a layout change the same key
    // symbols may sit elsewhere.
    const QList<Grab> old = grabs_;
    // Emptied before the loop because grab() refuses a combination that is still listed.
    grabs_.clear();
    down_.clear();
    for (const Grab& previous : old) {
        display_->trapErrors([&] { setGrab(previous, false); });
        // A combination the new layout has no key for, or that another
        // program took meanwhile, stays ungrabbed until the layout changes
        // again; pressing it just does nothing.
        static_cast<void>(grab(previous.combination));
    }
}

void X11KeyGrabber::processEvents() {
    while (XPending(display_->get()) > 0) {
        XEvent event;
        XNextEvent(display_->get(), &event);
        if (event.type == MappingNotify) {
            // Refreshes Xlib's cached key tables, so it must come before the grabs are redone:
            // their key code lookup would otherwise use the old layout.
            XRefreshKeyboardMapping(&event.xmapping);
            if (event.xmapping.request != MappingPointer) followKeyboardMapping();
            continue;
        }
        if (event.type != KeyPress && event.type != KeyRelease) continue;
        const unsigned int code = event.xkey.keycode;
        if (event.type == KeyRelease) {
            // The modifiers may already be up when the key is released, so
            // the release belongs to whatever combination its press matched.
            auto it = down_.find(code);
            if (it == down_.end()) continue;
            const QKeyCombination combination = *it;
            down_.erase(it);
            emit released(combination);
            continue;
        }
        if (down_.contains(code)) continue;  // auto-repeat
        // A press made with Caps Lock on carries LockMask in its state, which the recorded mask
        // was built without, so only the significant bits are compared.
        const unsigned int mask = event.xkey.state & X11KeyMapping::significantModifiers();
        for (const Grab& grab : grabs_) {
            if (grab.keyCode == code && grab.mask == mask) {
                down_.insert(code, grab.combination);
                emit pressed(grab.combination);
                break;
            }
        }
    }
}

}  // namespace stashwell
