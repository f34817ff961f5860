#pragma once
// A virtual clock: time moves only through advance(), which runs the work
// that falls due, in time order, on the calling thread. Work dispatched from
// any thread runs at the next advance(), before timed work.
#include "platform/Clock.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace stashwell {

class FakeClock final : public Clock {
public:
    FakeClock();
    ~FakeClock() override;

    using Clock::after;
    double uptime() const override { return uptime_; }
    QDateTime now() const override { return wallStart_.addMSecs(qint64(uptime_ * 1000.0)); }
    std::unique_ptr<ScheduledWork> after(double seconds, std::function<void()> work) override;
    std::unique_ptr<ScheduledWork> every(double seconds, std::function<void()> work) override;
    void dispatch(std::function<void()> work) override;

    void advance(double seconds);
    // How many timed works are pending.
    int pending() const;

    QDateTime wallStart_ = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

private:
    struct Entry;
    friend class FakeWork;
    void runDispatched();

    double uptime_ = 1000.0;
    int nextId_ = 0;
    std::shared_ptr<std::map<int, std::shared_ptr<Entry>>> entries_;
    std::mutex dispatchedLock_;
    std::deque<std::function<void()>> dispatched_;
};

}  // namespace stashwell
