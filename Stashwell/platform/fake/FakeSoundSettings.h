#pragma once
#include "platform/SoundSettings.h"

namespace stashwell {

class FakeSoundSettings final : public SoundSettings {
public:
    std::optional<int> alertVolume() override { return volume; }
    bool setAlertVolume(int level, QString* error) override {
        if (!volumeSettable) {
            if (error) *error = QStringLiteral("refused");
            return false;
        }
        volume = level;
        ++volumeWrites;
        return true;
    }
    std::optional<bool> eventSounds() override { return sounds; }
    void setEventSounds(bool on) override {
        sounds = on;
        ++soundWrites;
    }

    std::optional<int> volume = 50;
    bool volumeSettable = true;
    std::optional<bool> sounds = true;
    int volumeWrites = 0;
    int soundWrites = 0;
};

}  // namespace stashwell
