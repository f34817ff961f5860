#pragma once
// The history store's scheduler: work posted from any thread runs on the main
// thread, in the order posted, through the app's clock.
#include "MarrowdeckCore/Common/Scheduler.h"

namespace stashwell {

class Clock;

class MainThreadScheduler final : public marrowdeck::Scheduler {
public:
    explicit MainThreadScheduler(Clock& clock) : clock_(clock) {}
    void post(std::function<void()> work) override;

private:
    Clock& clock_;
};

}  // namespace stashwell
