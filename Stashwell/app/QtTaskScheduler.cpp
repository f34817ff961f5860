#include "app/QtTaskScheduler.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

namespace stashwell {

namespace {

class RepeatingTimer final : public TaskScheduler::Repeating {
public:
    RepeatingTimer(double seconds, QObject* context, std::function<void()> fn) : timer_(new QTimer) {
        timer_->setInterval(static_cast<int>(std::lround(seconds * 1000)));
        timer_->setTimerType(Qt::CoarseTimer);
        QObject::connect(timer_, &QTimer::timeout, context, std::move(fn));
        // The timer dies with its context too, so a handle may outlive it.
        QObject::connect(context, &QObject::destroyed, timer_, &QObject::deleteLater);
        timer_->start();
    }
    ~RepeatingTimer() override { cancel(); }
    void cancel() override {
        if (timer_) timer_->deleteLater();
        timer_.clear();
    }

private:
    QPointer<QTimer> timer_;
};

}  // namespace

QtTaskScheduler::QtTaskScheduler() { clock_.start(); }

double QtTaskScheduler::uptime() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }

void QtTaskScheduler::after(double seconds, QObject* context, std::function<void()> fn) {
    QTimer::singleShot(std::chrono::milliseconds(std::llround(std::max(0.0, seconds) * 1000)), context, std::move(fn));
}

std::unique_ptr<TaskScheduler::Repeating> QtTaskScheduler::every(double seconds, QObject* context,
                                                                 std::function<void()> fn) {
    return std::make_unique<RepeatingTimer>(seconds, context, std::move(fn));
}

}  // namespace stashwell
