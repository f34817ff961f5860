#pragma once
// Where the core hands work that must run later on the application's own
// thread. The core starts no threads: the application injects a scheduler that
// posts to its main thread, tests inject one they drain by hand.
#include <functional>

namespace marrowdeck {

class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Queues the work and returns at once; the work runs later, in the order
    // posted. Must be safe to call from any thread.
    virtual void post(std::function<void()> work) = 0;
};

}  // namespace marrowdeck
