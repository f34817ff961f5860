#include "platform/fake/FakeClock.h"

#include <limits>

namespace stashwell {

struct FakeClock::Entry {
    double due;
    double interval;  // 0: once
    std::function<void()> work;
    double start = 0;
    int fired = 0;  // due times are start + n × interval, free of summed rounding
};

class FakeWork final : public ScheduledWork {
public:
    FakeWork(std::weak_ptr<std::map<int, std::shared_ptr<FakeClock::Entry>>> entries, int id)
        : entries_(std::move(entries)), id_(id) {}
    ~FakeWork() override {
        if (auto entries = entries_.lock()) entries->erase(id_);
    }

private:
    std::weak_ptr<std::map<int, std::shared_ptr<FakeClock::Entry>>> entries_;
    int id_;
};

FakeClock::FakeClock() : entries_(std::make_shared<std::map<int, std::shared_ptr<Entry>>>()) {}
FakeClock::~FakeClock() = default;

std::unique_ptr<ScheduledWork> FakeClock::after(double seconds, std::function<void()> work) {
    const int id = nextId_++;
    (*entries_)[id] = std::make_shared<Entry>(Entry{uptime_ + std::max(0.0, seconds), 0, std::move(work)});
    return std::make_unique<FakeWork>(entries_, id);
}

std::unique_ptr<ScheduledWork> FakeClock::every(double seconds, std::function<void()> work) {
    const int id = nextId_++;
    (*entries_)[id] = std::make_shared<Entry>(Entry{uptime_ + seconds, seconds, std::move(work), uptime_, 0});
    return std::make_unique<FakeWork>(entries_, id);
}

void FakeClock::dispatch(std::function<void()> work) {
    const std::lock_guard lock(dispatchedLock_);
    dispatched_.push_back(std::move(work));
}

void FakeClock::runDispatched() {
    for (;;) {
        std::function<void()> work;
        {
            const std::lock_guard lock(dispatchedLock_);
            if (dispatched_.empty()) return;
            work = std::move(dispatched_.front());
            dispatched_.pop_front();
        }
        work();
    }
}

void FakeClock::advance(double seconds) {
    const double end = uptime_ + seconds;
    runDispatched();
    for (;;) {
        int nextId = -1;
        double nextDue = std::numeric_limits<double>::infinity();
        for (const auto& [id, entry] : *entries_) {
            if (entry->due <= end + 1e-9 && entry->due < nextDue) {
                nextDue = entry->due;
                nextId = id;
            }
        }
        if (nextId < 0) break;
        const std::shared_ptr<Entry> entry = (*entries_)[nextId];
        uptime_ = std::max(uptime_, entry->due);
        if (entry->interval > 0)
            entry->due = entry->start + entry->interval * ++entry->fired + entry->interval;
        else
            entries_->erase(nextId);
        entry->work();  // may cancel or schedule work
        runDispatched();
    }
    uptime_ = end;
}

int FakeClock::pending() const { return int(entries_->size()); }

}  // namespace stashwell
