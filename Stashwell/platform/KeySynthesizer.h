#pragma once
// Synthetic key presses for pasting back (Ctrl+V, Ctrl+Shift+V in
// terminals), undoing a paste and deleting. Every event sent is first noted
// in ownEvents(), so our own key watcher lets it pass.
#include <QChar>
#include <QKeyCombination>

#include <cstdint>
#include <optional>

#include "platform/Result.h"

namespace stashwell {

class OwnKeyEvents;

// Command is Control here; terminals take Ctrl+Shift+V for paste because
// Ctrl+V is a control character there.
inline QKeyCombination pasteCombination(bool terminal) {
    return terminal ? QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V)
                    : QKeyCombination(Qt::ControlModifier, Qt::Key_V);
}

class KeySynthesizer {
public:
    virtual ~KeySynthesizer() = default;

    // Presses and releases the combination as a user would: modifiers down,
    // key down, key up, modifiers up. The key goes out with exactly the
    // combination's modifiers: one the user already holds is not pressed
    // again (nor let go), one the user holds that is not wanted is let go
    // for the while and pressed again after. Fails when the display takes
    // no synthetic input or the key has no code in the current layout.
    virtual Result<void> post(QKeyCombination combination) = 0;
    // The same for a key code (as keyCode() gives), pressed and released
    // `presses` times in a row under one hold of the modifiers.
    virtual Result<void> postKeyCode(std::uint32_t keyCode, Qt::KeyboardModifiers modifiers, int presses) = 0;
    // The key code that types the character in the current layout, or none.
    // The control characters of the keys that have them ("\b", "\t", "\r",
    // escape, delete) name those keys.
    virtual std::optional<std::uint32_t> keyCode(QChar character) = 0;
    // The ledger of events we sent, shared with the key watcher.
    virtual OwnKeyEvents& ownEvents() = 0;
};

}  // namespace stashwell
