/*
 * Runs delayed, repeated and posted work on the thread of the QCoreApplication, which must exist
 * before any of it is requested. after() and every() hand back a TimerWork that owns the timer, so
 * destroying the handle cancels the work.
 */
#include "platform/linux/QtClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>
#include <ctime>

namespace stashwell {

namespace {

class TimerWork final : public ScheduledWork {
public:
    TimerWork(double seconds, bool repeat, std::function<void()> work) {
        timer_ = new QTimer;
        // A timer can only be started from its own thread, so it is moved while still idle and
        // without a parent, and the start below is invoked on that thread.
        timer_->moveToThread(QCoreApplication::instance()->thread());
        timer_->setTimerType(Qt::PreciseTimer);
        timer_->setSingleShot(!repeat);
        // Rounded to the nearest millisecond: 0.0015 s or so becomes 1 or 2, and a negative delay
        // becomes 0.
        timer_->setInterval(std::max(0, int(std::lround(seconds * 1000))));
        // The work may release this very handle while it runs: it must not live in it.
        QObject::connect(timer_, &QTimer::timeout, timer_,
                         [work = std::make_shared<std::function<void()>>(std::move(work))] { (*work)(); });
        QMetaObject::invokeMethod(timer_, [timer = timer_] { timer->start(); });
    }
    ~TimerWork() override {
        // The timer lives on the main thread, where it is deleted.
        QObject::disconnect(timer_, nullptr, nullptr, nullptr);
        timer_->deleteLater();
    }

private:
    QTimer* timer_;
};

}  // namespace

double QtClock::uptime() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

QDateTime QtClock::now() const { return QDateTime::currentDateTime(); }

std::unique_ptr<ScheduledWork> QtClock::after(double seconds, std::function<void()> work) {
    return std::make_unique<TimerWork>(seconds, false, std::move(work));
}

std::unique_ptr<ScheduledWork> QtClock::every(double seconds, std::function<void()> work) {
    return std::make_unique<TimerWork>(seconds, true, std::move(work));
}

void QtClock::dispatch(std::function<void()> work) {
    // Queued even when called on the main thread, so the work never runs inside this call.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

}  // namespace stashwell
