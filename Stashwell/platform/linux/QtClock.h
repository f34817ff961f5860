#pragma once
// The real clock: CLOCK_MONOTONIC uptime, the system time, and QTimers on the
// main thread (precise timers, so short delays keep their length).
#include "platform/Clock.h"

namespace stashwell {

class QtClock final : public Clock {
public:
    using Clock::after;
    double uptime() const override;
    QDateTime now() const override;
    std::unique_ptr<ScheduledWork> after(double seconds, std::function<void()> work) override;
    std::unique_ptr<ScheduledWork> every(double seconds, std::function<void()> work) override;
    void dispatch(std::function<void()> work) override;
};

}  // namespace stashwell
