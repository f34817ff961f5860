#pragma once
// One worker thread that runs posted tasks one at a time, in the order they
// were posted. Destroying the queue runs what is still queued, then stops.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/WorkQueue.h"

namespace stashwell {

class SerialQueue final : public WorkQueue {
public:
    SerialQueue();
    ~SerialQueue() override;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void post(std::function<void()> task) override;
    // Blocks until every task posted before the call has run.
    void drain();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace stashwell
