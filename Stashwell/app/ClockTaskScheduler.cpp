#include "app/ClockTaskScheduler.h"

#include <QPointer>

#include "platform/Clock.h"

namespace stashwell {

namespace {

// Keeps a pending work alive as a child of its context: destroying the
// context destroys the holder, which cancels the work.
class WorkHolder final : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<ScheduledWork> work;
};

class RepeatingWork final : public TaskScheduler::Repeating {
public:
    explicit RepeatingWork(WorkHolder* holder) : holder_(holder) {}
    ~RepeatingWork() override { cancel(); }
    // Stops at once; the holder itself goes on the next turn of the loop.
    void cancel() override {
        if (holder_) {
            holder_->work.reset();
            holder_->deleteLater();
        }
        holder_.clear();
    }

private:
    QPointer<WorkHolder> holder_;
};

}  // namespace

double ClockTaskScheduler::uptime() const { return clock_.uptime(); }

QDateTime ClockTaskScheduler::now() const { return clock_.now(); }

void ClockTaskScheduler::after(double seconds, QObject* context, std::function<void()> fn) {
    auto* holder = new WorkHolder(context);
    holder->work = clock_.after(std::max(0.0, seconds), [holder = QPointer<WorkHolder>(holder), fn = std::move(fn)] {
        if (!holder) return;
        holder->deleteLater();
        fn();
    });
}

std::unique_ptr<TaskScheduler::Repeating> ClockTaskScheduler::every(double seconds, QObject* context,
                                                                    std::function<void()> fn) {
    auto* holder = new WorkHolder(context);
    holder->work = clock_.every(seconds, [holder = QPointer<WorkHolder>(holder), fn = std::move(fn)] {
        if (holder) fn();
    });
    return std::make_unique<RepeatingWork>(holder);
}

}  // namespace stashwell
