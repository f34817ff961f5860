#pragma once
// The desktop's alert sounds as the screenshot silencer turns them down and
// back up. Desktops differ: a backend answers none where it has no control.
#include <QString>

#include <optional>

namespace stashwell {

class SoundSettings {
public:
    virtual ~SoundSettings() = default;

    // The alert volume, 0…100; none where the desktop has no such control.
    virtual std::optional<int> alertVolume() = 0;
    // False with the reason when the volume could not be set.
    virtual bool setAlertVolume(int level, QString* error = nullptr) = 0;
    // Whether event sounds are on; none when unknown.
    virtual std::optional<bool> eventSounds() = 0;
    // Switches event sounds and lets the desktop know.
    virtual void setEventSounds(bool on) = 0;
};

}  // namespace stashwell
