#pragma once
// Work queues on real threads: Qt's global thread pool for concurrent work,
// a thread of its own for each serial queue.
#include "platform/WorkQueue.h"

namespace stashwell {

class ThreadWorkQueues final : public WorkQueues {
public:
    ThreadWorkQueues();
    ~ThreadWorkQueues() override;
    WorkQueue& concurrent() override;
    std::unique_ptr<WorkQueue> makeSerialQueue() override;

private:
    class Pool;
    std::unique_ptr<Pool> pool_;
};

}  // namespace stashwell
