#pragma once
// The desktop's alert sounds as the screenshot silencer turns them down and
// back up. Desktops differ: a backend answers none where it has no control.
#include <QString>

#include <optional>

#include "platform/Result.h"

namespace stashwell {

class SoundSettings {
public:
    virtual ~SoundSettings() = default;

    // The alert volume, 0…100; none where the desktop has no such control.
    virtual std::optional<int> alertVolume() = 0;
    // Fails where the desktop has no such control or refused the level.
    virtual Result<void> setAlertVolume(int level) = 0;
    // Whether event sounds are on; none when unknown.
    virtual std::optional<bool> eventSounds() = 0;
    // Switches event sounds and lets the desktop know.
    virtual Result<void> setEventSounds(bool on) = 0;
};

}  // namespace stashwell
