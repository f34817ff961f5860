#include "platform/Clock.h"

#include <QObject>
#include <QPointer>

namespace stashwell {

namespace {

// Keeps pending work alive as a child of its context: destroying the context
// destroys the holder, which cancels the work.
class WorkHolder final : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<ScheduledWork> work;
};

}  // namespace

void Clock::after(double seconds, QObject* context, std::function<void()> work) {
    auto* holder = new WorkHolder(context);
    holder->work =
        after(std::max(0.0, seconds), [holder = QPointer<WorkHolder>(holder), work = std::move(work)] {
            if (!holder) return;
            holder->deleteLater();
            work();
        });
}

}  // namespace stashwell
