#pragma once
// Where work runs off the main thread. Results come back to the main thread
// through the Clock's dispatch(). Tests run the same work inline.
#include <functional>
#include <memory>

namespace stashwell {

class WorkQueue {
public:
    virtual ~WorkQueue() = default;
    // Queues the work and returns at once. Safe from any thread.
    virtual void post(std::function<void()> work) = 0;
};

class WorkQueues {
public:
    virtual ~WorkQueues() = default;
    // Work that may run beside other work (image decoding, file reads).
    virtual WorkQueue& concurrent() = 0;
    // A queue of its own whose works run one at a time, in the order posted.
    // Destroying it waits for what was posted to it.
    virtual std::unique_ptr<WorkQueue> makeSerialQueue() = 0;
};

}  // namespace stashwell
