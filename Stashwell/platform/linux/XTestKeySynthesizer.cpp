/*
 * Sends fake key presses to the X server with a chosen set of modifiers. post() finds the key's
 * code in the current layout and hands it to postKeyCode(), which compares the wanted modifiers
 * with the keys held down, adjusts them, sends the presses and puts the modifiers back. post() and
 * keyCode() first call followKeyboardMapping(), so that their lookups use the present layout.
 */
#include "platform/linux/XTestKeySynthesizer.h"

#include "platform/linux/X11Display.h"
#include "platform/linux/X11KeyLayout.h"
#include "platform/linux/X11KeyMapping.h"

#include <algorithm>
#include <array>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace stashwell {

namespace {

// The modifier rows of the server's modifier map that a held key can put
// into a key event. Lock and NumLock (Mod2) are latched states, not keys
// held down, and stay as they are.
constexpr std::array<int, 5> heldModifierRows{ShiftMapIndex, ControlMapIndex, Mod1MapIndex, Mod4MapIndex,
                                              Mod5MapIndex};

// Other modifiers give -1, which equals no row in heldModifierRows and is therefore ignored.
int rowOf(Qt::KeyboardModifier modifier) {
    switch (modifier) {
        case Qt::ShiftModifier:
            return ShiftMapIndex;
        case Qt::ControlModifier:
            return ControlMapIndex;
        case Qt::AltModifier:
            return Mod1MapIndex;
        case Qt::MetaModifier:
            return Mod4MapIndex;
        default:
            return -1;
    }
}

// The server's key map holds one bit per key code: code 50 is bit 2 of byte 6.
bool isDown(const std::array<char, 32>& keys, KeyCode code) { return keys[code / 8] & (1 << (code % 8)); }

}  // namespace

XTestKeySynthesizer::XTestKeySynthesizer() : display_(X11Display::shared()) {
    int event = 0, error = 0, major = 0, minor = 0;
    // True only with a display, so post() and postKeyCode() need to check this flag alone before
    // using display_.
    hasXTest_ = display_ && XTestQueryExtension(display_->get(), &event, &error, &major, &minor);
}

XTestKeySynthesizer::~XTestKeySynthesizer() = default;

void XTestKeySynthesizer::followKeyboardMapping() {
    // Nothing else reads this connection's events; only layout changes matter.
    XSync(display_->get(), False);
    // Xlib caches the keyboard mapping, and lookups would go on using the old layout until the
    // cache is refreshed. The round trip above brings in notices still on their way.
    XEvent event;
    while (XCheckTypedEvent(display_->get(), MappingNotify, &event)) XRefreshKeyboardMapping(&event.xmapping);
}

Result<void> XTestKeySynthesizer::post(QKeyCombination combination) {
    if (!hasXTest_) return PlatformError{QStringLiteral("the display takes no synthetic input")};
    followKeyboardMapping();
    const auto sym = X11KeyMapping::keySym(combination.key());
    const auto key = sym ? X11KeyLayout::keyCode(display_->get(), *sym) : std::nullopt;
    if (!key) return PlatformError{QStringLiteral("the key is not on the keyboard")};
    return postKeyCode(*key, combination.keyboardModifiers(), 1);
}

Result<void> XTestKeySynthesizer::postKeyCode(std::uint32_t keyCode, Qt::KeyboardModifiers modifiers,
                                              int presses) {
    if (!hasXTest_) return PlatformError{QStringLiteral("the display takes no synthetic input")};
    // X key codes run from 8 to 255; the check also makes the later narrowing to KeyCode lossless.
    if (keyCode < 8 || keyCode > 255) return PlatformError{QStringLiteral("no such key code")};
    Display* display = display_->get();
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) return PlatformError{QStringLiteral("the display has no modifier map")};
    std::array<char, 32> keys{};
    XQueryKeymap(display, keys.data());

    const auto codesOfRow = [map](int row) {
        std::vector<KeyCode> codes;
        for (int i = 0; i < map->max_keypermod; ++i)
            if (const KeyCode code = map->modifiermap[row * map->max_keypermod + i]; code != 0)
                codes.push_back(code);
        return codes;
    };
    // Held keys of modifiers that are not wanted are let go for the while;
    // wanted modifiers nobody holds are pressed.
    std::vector<KeyCode> letGo, pressed;
    // If the user holds Shift and Ctrl+V is asked for, Shift goes to letGo and the first Control
    // key to pressed. The order sent is Shift up, Ctrl down, V down, V up, Ctrl up, Shift down. A
    // wanted modifier that is already held enters neither list.
    for (const int row : heldModifierRows) {
        bool wanted = false;
        for (const auto modifier :
             {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
            if ((modifiers & modifier) && rowOf(modifier) == row) wanted = true;
        const std::vector<KeyCode> codes = codesOfRow(row);
        bool held = false;
        for (const KeyCode code : codes) {
            if (!isDown(keys, code)) continue;
            held = true;
            if (!wanted) letGo.push_back(code);
        }
        if (wanted && !held) {
            if (codes.empty()) {
                // Nothing has been sent yet, so this failure leaves the keyboard as it was.
                XFreeModifiermap(map);
                return PlatformError{QStringLiteral("the modifier is not on the keyboard")};
            }
            pressed.push_back(codes.front());
        }
    }
    // The codes needed are copied by now; codesOfRow reads the map and must not be called after
    // this.
    XFreeModifiermap(map);

    const auto send = [&](KeyCode code, bool press) {
        own_.note(code, press);
        XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    };
    for (const KeyCode code : letGo) send(code, false);
    for (const KeyCode code : pressed) send(code, true);
    // Counts below 1 still send one press. The modifiers are changed once around the whole series,
    // not for each press.
    for (int i = 0; i < std::max(presses, 1); ++i) {
        send(KeyCode(keyCode), true);
        send(KeyCode(keyCode), false);
    }
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) send(*it, false);
    for (const KeyCode code : letGo) send(code, true);
    // Fake events wait in Xlib's output buffer; without the flush they could stay there until some
    // later request.
    XFlush(display);
    return Result<void>::success();
}

// Only looks up a code, so it needs a display but not XTEST.
std::optional<std::uint32_t> XTestKeySynthesizer::keyCode(QChar character) {
    if (!display_) return std::nullopt;
    followKeyboardMapping();
    return X11KeyLayout::keyCode(display_->get(), X11KeyMapping::keySymForCharacter(character));
}

}  // namespace stashwell
