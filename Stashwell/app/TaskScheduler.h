#pragma once
// Time and delayed work on the main thread, injected so that every delay of
// the shell (the 0.4 s welcome, the 60 s password expiry, the 1 s debounces,
// the 1800 s version check) runs on a virtual clock in tests.
#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>

namespace stashwell {

class TaskScheduler {
public:
    // Stops a repeating task when destroyed or cancelled.
    class Repeating {
    public:
        virtual ~Repeating() = default;
        virtual void cancel() = 0;
    };

    virtual ~TaskScheduler() = default;

    // Seconds on a monotonic clock (the counterpart of system uptime).
    virtual double uptime() const = 0;
    // The wall clock.
    virtual QDateTime now() const = 0;
    // Runs fn once, seconds from now, on the main thread; dropped when
    // context is destroyed first (the weak hold on the delegate).
    virtual void after(double seconds, QObject* context, std::function<void()> fn) = 0;
    // Runs fn every interval seconds until the handle goes or context is destroyed.
    virtual std::unique_ptr<Repeating> every(double seconds, QObject* context, std::function<void()> fn) = 0;

    // The next turn of the main loop.
    void post(QObject* context, std::function<void()> fn) { after(0, context, std::move(fn)); }
};

}  // namespace stashwell
