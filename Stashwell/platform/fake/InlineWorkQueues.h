#pragma once
// Work queues that run each work at once on the posting thread, so tests see
// background work finished when the call that started it returns. Results
// sent back to the main thread still wait for the fake clock to move. A
// held queue keeps its work until the test runs it.
#include <cstddef>
#include <deque>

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

class HeldWorkQueue final : public WorkQueue {
public:
    void post(std::function<void()> work) override { waiting_.push_back(std::move(work)); }
    std::size_t waiting() const { return waiting_.size(); }
    // Runs what waits, in the order posted, and what that work posts.
    void runAll() {
        while (!waiting_.empty()) {
            auto work = std::move(waiting_.front());
            waiting_.pop_front();
            work();
        }
    }

private:
    std::deque<std::function<void()>> waiting_;
};

class InlineWorkQueues final : public WorkQueues {
public:
    WorkQueue& concurrent() override { return concurrent_; }
    std::unique_ptr<WorkQueue> makeSerialQueue() override { return std::make_unique<InlineWorkQueue>(); }

private:
    InlineWorkQueue concurrent_;
};

}  // namespace stashwell
