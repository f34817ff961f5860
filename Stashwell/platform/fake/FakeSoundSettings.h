#pragma once
#include "platform/SoundSettings.h"

namespace stashwell {

class FakeSoundSettings final : public SoundSettings {
public:
    std::optional<int> alertVolume() override { return volume; }
    Result<void> setAlertVolume(int level) override {
        if (!volumeSettable) return PlatformError{QStringLiteral("refused")};
        volume = level;
        ++volumeWrites;
        return Result<void>::success();
    }
    std::optional<bool> eventSounds() override { return sounds; }
    Result<void> setEventSounds(bool on) override {
        sounds = on;
        ++soundWrites;
        return Result<void>::success();
    }

    std::optional<int> volume = 50;
    bool volumeSettable = true;
    std::optional<bool> sounds = true;
    int volumeWrites = 0;
    int soundWrites = 0;
};

}  // namespace stashwell
