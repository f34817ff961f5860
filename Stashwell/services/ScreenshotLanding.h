#pragma once
// Follows one screenshot from its shortcut until it was imported (or a time
// limit passed), so that a paste pressed meanwhile can wait for the new
// picture. Main thread only.
#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace stashwell {

class Clock;
class ScheduledWork;

class ScreenshotLanding {
public:
    static constexpr double tickSeconds = 0.2;
    static constexpr double maxSeconds = 600;
    static constexpr double toolGraceSeconds = 1.0;
    static constexpr double afterCloseSeconds = 1.5;

    // `screenshotRunning(after)`: whether a screenshot process started at or
    // after that many wall-clock seconds since 1970 runs.
    ScreenshotLanding(Clock& clock, std::function<bool(double after)> screenshotRunning);
    ~ScreenshotLanding();

    void begin();
    void wait(double timeoutSeconds, std::function<void()> completion);
    void finish();

    std::optional<double> startedAt() const { return startedAt_; }
    bool sawTool() const { return sawTool_; }
    std::optional<double> toolClosedAt() const { return toolClosedAt_; }
    double startedWall() const { return startedWall_; }
    // The shell's rule for holding back a Command-V while a screenshot lands.
    bool shouldDeferPaste() const;

private:
    void tick();

    Clock& clock_;
    std::function<bool(double)> screenshotRunning_;
    std::optional<double> startedAt_;
    bool sawTool_ = false;
    std::optional<double> toolClosedAt_;
    std::unique_ptr<ScheduledWork> timer_;
    QList<std::function<void()>> waiters_;
    std::unique_ptr<ScheduledWork> timeoutWork_;
    double startedWall_ = 0;
};

}  // namespace stashwell
