#pragma once
// Time as the services see it: seconds of uptime for measuring, the wall
// clock for dates, and delayed or repeating work on the main thread. Tests
// give a virtual clock that they advance by hand.
#include <QDateTime>

#include <functional>
#include <memory>

namespace stashwell {

// Pending work; destroying it cancels the work.
class ScheduledWork {
public:
    virtual ~ScheduledWork() = default;
};

class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic seconds since some fixed point (system uptime).
    virtual double uptime() const = 0;
    virtual QDateTime now() const = 0;

    // Runs `work` once on the main thread after `seconds`.
    virtual std::unique_ptr<ScheduledWork> after(double seconds, std::function<void()> work) = 0;
    // Runs `work` on the main thread every `seconds`, first after one interval.
    virtual std::unique_ptr<ScheduledWork> every(double seconds, std::function<void()> work) = 0;
};

}  // namespace stashwell
