#pragma once
// The real scheduler: Qt timers on the main thread, the monotonic clock.
#include <QElapsedTimer>

#include "app/TaskScheduler.h"

namespace stashwell {

class QtTaskScheduler final : public TaskScheduler {
public:
    QtTaskScheduler();
    double uptime() const override;
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    void after(double seconds, QObject* context, std::function<void()> fn) override;
    std::unique_ptr<Repeating> every(double seconds, QObject* context, std::function<void()> fn) override;

private:
    QElapsedTimer clock_;
};

}  // namespace stashwell
