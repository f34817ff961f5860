#pragma once
// Runs an action once a quiet spell has passed since the last trigger: a
// burst of changes does the work once, `seconds` after the last of them.
// Main thread only; the pending run goes with the debouncer.
#include <functional>
#include <memory>

#include "platform/Clock.h"

namespace stashwell {

class Debouncer {
public:
    Debouncer(Clock& clock, double seconds, std::function<void()> action)
        : clock_(clock), seconds_(seconds), action_(std::move(action)) {}

    void trigger() {
        pending_ = clock_.after(seconds_, [this] {
            // The pending work may be what runs now: let go of it first.
            auto running = std::move(pending_);
            action_();
        });
    }
    // Drops the pending run, if any.
    void cancel() { pending_.reset(); }
    bool isPending() const { return pending_ != nullptr; }

private:
    Clock& clock_;
    double seconds_;
    std::function<void()> action_;
    std::unique_ptr<ScheduledWork> pending_;
};

}  // namespace stashwell
