#pragma once
// The shell's scheduler over the platform clock: delayed work bound to a
// context object, dropped when the context goes first.
#include "app/TaskScheduler.h"

namespace stashwell {

class Clock;

class ClockTaskScheduler final : public TaskScheduler {
public:
    explicit ClockTaskScheduler(Clock& clock) : clock_(clock) {}

    double uptime() const override;
    QDateTime now() const override;
    void after(double seconds, QObject* context, std::function<void()> fn) override;
    std::unique_ptr<Repeating> every(double seconds, QObject* context, std::function<void()> fn) override;

private:
    Clock& clock_;
};

}  // namespace stashwell
