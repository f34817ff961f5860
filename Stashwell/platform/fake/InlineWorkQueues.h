#pragma once
// Work queues that run each work at once on the posting thread, so tests see
// background work finished when the call that started it returns. Results
// sent back to the main thread still wait for the fake clock to move.
#include "platform/WorkQueue.h"

namespace stashwell {

class InlineWorkQueue final : public WorkQueue {
public:
    void post(std::function<void()> work) override {
        ++posted;
        work();
    }
    int posted = 0;
};

class InlineWorkQueues final : public WorkQueues {
public:
    WorkQueue& concurrent() override { return concurrent_; }
    std::unique_ptr<WorkQueue> makeSerialQueue() override { return std::make_unique<InlineWorkQueue>(); }

private:
    InlineWorkQueue concurrent_;
};

}  // namespace stashwell
