#pragma once
// Time as the app sees it: seconds of uptime for measuring, the wall clock for
// dates, and delayed or repeating work on the main thread. This is the one way
// the app runs work later; tests give a virtual clock that they advance by
// hand, so every delay of the app is tested without sleeping.
#include <QDateTime>

#include <functional>
#include <memory>

class QObject;

namespace stashwell {

// Pending work; destroying it cancels the work.
class ScheduledWork {
public:
    virtual ~ScheduledWork() = default;
};

class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic seconds since some fixed point (system uptime).
    virtual double uptime() const = 0;
    virtual QDateTime now() const = 0;

    // Runs `work` once on the main thread after `seconds`. May be called from
    // any thread.
    virtual std::unique_ptr<ScheduledWork> after(double seconds, std::function<void()> work) = 0;
    // Runs `work` on the main thread every `seconds`, first after one interval.
    virtual std::unique_ptr<ScheduledWork> every(double seconds, std::function<void()> work) = 0;
    // Runs `work` on the main thread as soon as it is free, in the order
    // dispatched. Safe from any thread; cannot be cancelled, so the work must
    // itself check that what it touches still exists.
    virtual void dispatch(std::function<void()> work) = 0;

    // Runs `work` once after `seconds` unless `context` is destroyed first:
    // work bound to an object never outlives it. Main thread only.
    void after(double seconds, QObject* context, std::function<void()> work);
    // The same on a later turn of the main loop.
    void post(QObject* context, std::function<void()> work) { after(0, context, std::move(work)); }
};

}  // namespace stashwell
