#include "platform/linux/XTestKeySynthesizer.h"

#include "platform/linux/X11Display.h"
#include "platform/linux/X11KeyMapping.h"

#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace stashwell {

XTestKeySynthesizer::XTestKeySynthesizer() : display_(X11Display::open()) {
    int event = 0, error = 0, major = 0, minor = 0;
    hasXTest_ = display_ && XTestQueryExtension(display_->get(), &event, &error, &major, &minor);
}

XTestKeySynthesizer::~XTestKeySynthesizer() = default;

void XTestKeySynthesizer::followKeyboardMapping() {
    // Nothing else reads this connection's events; only layout changes matter.
    XSync(display_->get(), False);
    XEvent event;
    while (XCheckTypedEvent(display_->get(), MappingNotify, &event)) XRefreshKeyboardMapping(&event.xmapping);
}

Result<void> XTestKeySynthesizer::post(QKeyCombination combination) {
    if (!hasXTest_) return PlatformError{QStringLiteral("the display takes no synthetic input")};
    followKeyboardMapping();
    Display* display = display_->get();
    const auto sym = X11KeyMapping::keySym(combination.key());
    const KeyCode key = sym ? XKeysymToKeycode(display, *sym) : 0;
    const PlatformError notOnKeyboard{QStringLiteral("the key is not on the keyboard")};
    if (key == 0) return notOnKeyboard;

    std::vector<KeyCode> modifiers;
    const Qt::KeyboardModifiers wanted = combination.keyboardModifiers();
    // A modifier the user holds already stays as it is: pressing it again and
    // releasing it would leave the keyboard without it while the user's
    // finger is still on it (a second paste with Ctrl held would type "v").
    XkbStateRec state{};
    const unsigned int held = XkbGetState(display, XkbUseCoreKbd, &state) == Success ? state.base_mods : 0;
    for (const auto& [modifier, modifierSym] :
         {std::pair{Qt::ControlModifier, XK_Control_L}, std::pair{Qt::ShiftModifier, XK_Shift_L},
          std::pair{Qt::AltModifier, XK_Alt_L}, std::pair{Qt::MetaModifier, XK_Super_L}}) {
        if (!(wanted & modifier)) continue;
        if (held & X11KeyMapping::modifierMask(modifier)) continue;
        const KeyCode code = XKeysymToKeycode(display, modifierSym);
        if (code == 0) return notOnKeyboard;
        modifiers.push_back(code);
    }
    const auto send = [&](KeyCode code, bool press) {
        own_.note(code, press);
        XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    };
    for (KeyCode code : modifiers) send(code, true);
    send(key, true);
    send(key, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) send(*it, false);
    XFlush(display);
    return Result<void>::success();
}

std::optional<std::uint32_t> XTestKeySynthesizer::keyCode(QChar character) {
    if (!display_) return std::nullopt;
    followKeyboardMapping();
    const KeyCode code = XKeysymToKeycode(display_->get(), X11KeyMapping::keySymForCharacter(character));
    if (code == 0) return std::nullopt;
    return code;
}

}  // namespace stashwell
