#pragma once
// What the key tap's thread reads of the gestures: the key codes of V, D, Z
// and the screenshot key in the current layout, which of V, D and Z a
// gesture that is on takes, and the keys whose release the gestures await. Written on the main thread, read
// on the tap's thread, always under the lock, which is held for one read or write at a time and never while
// calling out, so neither thread can block the other on it.
#include <cstdint>
#include <mutex>
#include <set>

#include "platform/KeyTap.h"

namespace stashwell {

class KeyTapShared final : public KeyTapRules {
public:
    // X key codes of V, D, Z and Print on a US layout, used until the
    // layout is read and whenever it has no key for them.
    static constexpr std::uint32_t defaultV = 55;
    static constexpr std::uint32_t defaultD = 40;
    static constexpr std::uint32_t defaultZ = 52;
    static constexpr std::uint32_t defaultScreenshot = 107;

    struct Keys {
        std::uint32_t v = defaultV;
        std::uint32_t d = defaultD;
        std::uint32_t z = defaultZ;
        std::uint32_t screenshot = defaultScreenshot;
        bool operator==(const Keys&) const = default;
    };

    // Which of V, D and Z (with Ctrl) a gesture that is on may take. The
    // keys of gestures that are off are neither held back nor grabbed.
    struct Taken {
        bool v = true;
        bool d = true;
        bool z = true;
        bool operator==(const Taken&) const = default;
    };

    Keys keys() const;
    void setKeys(const Keys& keys);
    Taken taken() const;
    // False when they were already the same.
    bool setTaken(const Taken& taken);
    std::set<std::uint32_t> awaitingKeyUp() const;
    // False when the set was already the same.
    bool setAwaitingKeyUp(std::set<std::uint32_t> keys);
    // The installed tap, or none.
    KeyTap* tap() const;
    void setTap(KeyTap* tap);

    // Ctrl with V, D or Z when taken (other modifiers may be held too), the
    // screenshot key with or without Shift and Ctrl, and the presses and
    // releases of awaited keys. Mouse buttons and modifier changes never.
    bool needsSyncDecision(const KeyEvent& event) override;
    DecidedKeys decidedKeys() override;

private:
    mutable std::mutex lock;
    Keys _keys;
    Taken _taken;
    std::set<std::uint32_t> _awaitingKeyUp;
    KeyTap* _tap = nullptr;
};

}  // namespace stashwell
