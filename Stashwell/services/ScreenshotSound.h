#pragma once
// Keeps the screenshot shutter quiet: at a screenshot shortcut it saves the
// alert volume and the event-sounds switch, turns both off, and puts them
// back once the screenshot is over. What it saved lives in the user defaults,
// so a restore after a crash or relaunch still works. Main thread only.
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace stashwell {

class Clock;
class ScheduledWork;
class SoundSettings;
class UserDefaults;

class ScreenshotSilencer {
public:
    static constexpr int fallbackVolume = 75;
    static constexpr double watchSeconds = 0.5;

    ScreenshotSilencer(UserDefaults& defaults, SoundSettings& sounds, Clock& clock,
                       std::function<bool(double after)> screenshotRunning);
    ~ScreenshotSilencer();

    bool enabled = false;

    void begin();
    void screenshotEnded();
    void restore();
    bool migrate();

private:
    void startWatch();
    void watchTick();
    void scheduleRestore(double delay);
    void setAlertVolume(int level);
    void setUISounds(bool on);
    bool mutedNow() const;

    UserDefaults& defaults_;
    SoundSettings& sounds_;
    Clock& clock_;
    std::function<bool(double)> screenshotRunning_;
    std::unique_ptr<ScheduledWork> restoreWork_;
    std::unique_ptr<ScheduledWork> watchTimer_;
    double startedAt_ = 0;
    double startedWallClock_ = 0;
};

}  // namespace stashwell
