#pragma once
// GNOME's "event-sounds" switch of org.gnome.desktop.sound, through the
// gsettings tool (run with an argument list, never through a shell). Linux
// desktops have no common alert volume: that control is absent.
#include "platform/SoundSettings.h"

#include <QStringList>

namespace stashwell {

class GnomeSoundSettings final : public SoundSettings {
public:
    std::optional<int> alertVolume() override { return std::nullopt; }
    Result<void> setAlertVolume(int) override;
    std::optional<bool> eventSounds() override;
    Result<void> setEventSounds(bool on) override;

private:
    // What the tool printed, trimmed.
    static Result<QString> gsettings(const QStringList& arguments);
};

}  // namespace stashwell
