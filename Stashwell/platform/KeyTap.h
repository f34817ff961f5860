#pragma once
// The global key tap: sees every key press and release, modifier change and
// mouse button press on the desktop, whatever application is in front, on a
// thread of its own. Most events are only reported; the few that must be
// decided before they reach the application in front (Ctrl with V, D or Z,
// the keys whose release is awaited) are held back until the receiver
// answers, within a bound, so a slow answer never freezes the keyboard.
//
// The tap inspects only what it is asked to and keeps no record of what is
// typed. The application's own synthetic keys (OwnKeyEvents) pass untouched.
#include <QObject>

#include <cstdint>
#include <optional>
#include <set>

#include "platform/Result.h"

namespace stashwell {

// Modifiers held, as bits. Ctrl is the application's command modifier.
using KeyFlags = std::uint32_t;
namespace keyFlag {
inline constexpr KeyFlags shift = 1u << 0;
inline constexpr KeyFlags control = 1u << 1;
inline constexpr KeyFlags alt = 1u << 2;
inline constexpr KeyFlags super = 1u << 3;
inline constexpr KeyFlags altGr = 1u << 4;  // the third-level shift
}  // namespace keyFlag

enum class KeyEventType { keyDown, keyUp, modifiersChanged, mouseDown };

struct KeyEvent {
    KeyEventType type = KeyEventType::keyDown;
    std::uint32_t keyCode = 0;  // the key's code on this keyboard; 0 for mouse buttons
    KeyFlags flags = 0;         // the modifiers held once this event has happened
    bool autorepeat = false;    // a key-down the keyboard repeats while the key is held
    // For a modifier key: the flag it sets (0 for lock keys).
    KeyFlags modifierKey = 0;
};

// The key codes the tap holds back, and the keys whose next press or
// release must be decided. Asked on the tap's thread: answered from state
// under a lock, never by waiting for the main thread.
class KeyTapRules {
public:
    struct DecidedKeys {
        std::uint32_t v = 0, d = 0, z = 0;  // 0: not held back (no gesture takes it)
        std::set<std::uint32_t> awaiting;   // keys whose release is awaited
    };
    virtual ~KeyTapRules() = default;
    virtual bool needsSyncDecision(const KeyEvent& event) = 0;
    virtual DecidedKeys decidedKeys() = 0;
};

// Receives the tap's events on the main thread.
class KeyTapReceiver {
public:
    virtual ~KeyTapReceiver() = default;
    // True swallows the event. Called for the events the rules want decided.
    virtual bool decide(const KeyEvent& event) = 0;
    // Every other event; it has passed already or passes anyway.
    virtual void observe(const KeyEvent& event) = 0;
};

class KeyTap : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~KeyTap() override = default;

    // Starts the tap with its thread. Fails when the display offers no way
    // to watch keys; installing an installed tap does nothing. Main thread.
    virtual Result<void> install(KeyTapRules& rules, KeyTapReceiver& receiver) = 0;
    // Stops the tap and its thread; no event reaches the receiver afterwards.
    virtual void stop() = 0;
    virtual bool isInstalled() const = 0;
    // The rules' keys changed (layout, awaited releases): the tap follows.
    virtual void keysChanged() = 0;

    // Whether the key is held now.
    virtual bool isKeyDown(std::uint32_t keyCode) const = 0;
    // The uptime of the last key press from any keyboard, if any was seen.
    virtual std::optional<double> lastKeyDownAt() const = 0;
    // Whether keys are being typed where the tap cannot see them.
    virtual bool isSecureInput() const = 0;
    // The code of a key that types no character (Print) in the current layout.
    virtual std::optional<std::uint32_t> keyCode(Qt::Key key) const = 0;

signals:
    // The keyboard layout changed: key codes must be looked up again.
    void layoutChanged();
    // A held-back key went on undecided because the answer took too long.
    void decisionTimedOut();
    // Some of the keys to hold back are out of reach: another program holds
    // them, or the display is gone.
    void keysUnavailable(const QString& reason);
};

}  // namespace stashwell
