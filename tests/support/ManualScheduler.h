#pragma once
// A scheduler that only queues: the test runs the queued work when it wants,
// on its own thread, and can see how much is waiting.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "MarrowdeckCore/Common/Scheduler.h"

namespace testsupport {

class ManualScheduler : public marrowdeck::Scheduler {
public:
    void post(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }

    std::size_t pending() const {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

    // Runs queued work, including work queued while running, until none is
    // left; returns how many ran.
    std::size_t runAll() {
        std::size_t count = 0;
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(mutex_);
                if (queue_.empty()) return count;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
            ++count;
        }
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace testsupport
