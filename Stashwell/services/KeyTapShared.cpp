/*
 * Holds the key codes, the taken flags and the awaited releases behind one lock, and decides from
 * them which key events must wait for an answer. The setters of the taken flags and awaited keys
 * report whether anything changed, so the caller needs to tell the tap only then.
 * needsSyncDecision() and decidedKeys() read all they need under a single lock, so no write falls
 * between the parts.
 */
#include "services/KeyTapShared.h"

namespace stashwell {

KeyTapShared::Keys KeyTapShared::keys() const {
    std::lock_guard guard(lock);
    return _keys;
}

void KeyTapShared::setKeys(const Keys& keys) {
    std::lock_guard guard(lock);
    _keys = keys;
}

KeyTapShared::Taken KeyTapShared::taken() const {
    std::lock_guard guard(lock);
    return _taken;
}

bool KeyTapShared::setTaken(const Taken& taken) {
    std::lock_guard guard(lock);
    if (taken == _taken) return false;
    _taken = taken;
    return true;
}

std::set<std::uint32_t> KeyTapShared::awaitingKeyUp() const {
    std::lock_guard guard(lock);
    return _awaitingKeyUp;
}

bool KeyTapShared::setAwaitingKeyUp(std::set<std::uint32_t> keys) {
    std::lock_guard guard(lock);
    if (keys == _awaitingKeyUp) return false;
    _awaitingKeyUp = std::move(keys);
    return true;
}

KeyTap* KeyTapShared::tap() const {
    std::lock_guard guard(lock);
    return _tap;
}

void KeyTapShared::setTap(KeyTap* tap) {
    std::lock_guard guard(lock);
    _tap = tap;
}

bool KeyTapShared::needsSyncDecision(const KeyEvent& event) {
    if (event.type != KeyEventType::keyDown && event.type != KeyEventType::keyUp) return false;
    std::lock_guard guard(lock);
    // Tested before the modifiers: when Ctrl is let go before V, the release of V carries no Ctrl,
    // yet its press was swallowed, so it must still be decided.
    if (_awaitingKeyUp.contains(event.keyCode)) return true;
    if (event.type == KeyEventType::keyUp) return false;
    const std::uint32_t code = event.keyCode;
    if ((event.flags & keyFlag::control) &&
        ((_taken.v && code == _keys.v) || (_taken.d && code == _keys.d) || (_taken.z && code == _keys.z)))
        return true;
    // Desktops take screenshots on Print, Shift+Print, Ctrl+Print and
    // Ctrl+Shift+Print; Alt+Print and Super+Print are other commands.
    return code == _keys.screenshot && !(event.flags & (keyFlag::alt | keyFlag::super));
}

KeyTapRules::DecidedKeys KeyTapShared::decidedKeys() {
    std::lock_guard guard(lock);
    // A key that is not taken goes out as 0 in its place.
    return {_taken.v ? _keys.v : 0, _taken.d ? _keys.d : 0, _taken.z ? _keys.z : 0, _awaitingKeyUp};
}

}  // namespace stashwell
