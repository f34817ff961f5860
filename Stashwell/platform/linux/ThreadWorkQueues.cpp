#include "platform/linux/ThreadWorkQueues.h"

#include <QThreadPool>

#include "platform/SerialQueue.h"

namespace stashwell {

class ThreadWorkQueues::Pool final : public WorkQueue {
public:
    void post(std::function<void()> work) override { QThreadPool::globalInstance()->start(std::move(work)); }
};

ThreadWorkQueues::ThreadWorkQueues() : pool_(std::make_unique<Pool>()) {}
ThreadWorkQueues::~ThreadWorkQueues() = default;

WorkQueue& ThreadWorkQueues::concurrent() { return *pool_; }

std::unique_ptr<WorkQueue> ThreadWorkQueues::makeSerialQueue() { return std::make_unique<SerialQueue>(); }

}  // namespace stashwell
