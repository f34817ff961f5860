/*
 * Polls for the screenshot tool from begin on and records when it closed; finish then ends the
 * tracking and runs the waiting pastes. Callers ask shouldDeferPaste first and hand the paste to
 * wait.
 */
#include "services/ScreenshotLanding.h"

#include "foundation/Log.h"
#include "platform/Clock.h"

namespace stashwell {

ScreenshotLanding::ScreenshotLanding(Clock& clock, std::function<bool(double)> screenshotRunning)
    : clock_(clock), screenshotRunning_(std::move(screenshotRunning)) {}

ScreenshotLanding::~ScreenshotLanding() = default;

void ScreenshotLanding::begin() {
    startedAt_ = clock_.uptime();
    startedWall_ = double(clock_.now().toMSecsSinceEpoch()) / 1000.0;
    sawTool_ = false;
    toolClosedAt_.reset();
    timer_ = clock_.every(tickSeconds, [this] { tick(); });
}

void ScreenshotLanding::tick() {
    if (!startedAt_) {
        timer_.reset();
        return;
    }
    const double now = clock_.uptime();
    // The two seconds of slack also accept a tool that started shortly before begin.
    if (screenshotRunning_(startedWall_ - 2)) {
        sawTool_ = true;
        toolClosedAt_.reset();
    } else if (!toolClosedAt_ && (sawTool_ || now - *startedAt_ > toolGraceSeconds)) {
        toolClosedAt_ = now;
    }
    if (now - *startedAt_ > maxSeconds || (toolClosedAt_ && now - *toolClosedAt_ > afterCloseSeconds))
        finish();
}

void ScreenshotLanding::wait(double timeoutSeconds, std::function<void()> completion) {
    waiters_.append(std::move(completion));
    // The first waiter's time limit holds for all that join later.
    if (timeoutWork_) return;
    timeoutWork_ = clock_.after(timeoutSeconds, [this] {
        log(logScreenshots, QStringLiteral("screenshot didn't land in time; pasting anyway"));
        finish();
    });
}

void ScreenshotLanding::finish() {
    startedAt_.reset();
    toolClosedAt_.reset();
    // The timer may be the caller; it stops firing once released.
    timer_.reset();
    timeoutWork_.reset();
    // Emptied before the calls, so a waiter may call wait again.
    const QList<std::function<void()>> waiters = std::exchange(waiters_, {});
    for (const auto& waiter : waiters) waiter();
}

bool ScreenshotLanding::shouldDeferPaste() const {
    if (!startedAt_) return false;
    const double now = clock_.uptime();
    if (now - *startedAt_ > maxSeconds) return false;
    if (!toolClosedAt_) {
        // While the tool is still open, pastes go through at once.
        if (screenshotRunning_(startedWall_ - 2)) return false;
        return !(now - *startedAt_ >= afterCloseSeconds && !sawTool_);
    }
    return now - *toolClosedAt_ <= afterCloseSeconds;
}

}  // namespace stashwell
