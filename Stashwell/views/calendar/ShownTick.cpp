#include "views/calendar/ShownTick.h"

#include <QEvent>

namespace stashwell {

ShownTick::ShownTick(QWidget& view, Clock& clock, double seconds, std::function<void()> tick)
    : QObject(&view), clock_(clock), seconds_(seconds), tick_(std::move(tick)), lastRun_(clock.uptime()) {
    view.installEventFilter(this);
    if (view.isVisible()) start();
}

bool ShownTick::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show && !work_) {
        if (clock_.uptime() - lastRun_ >= seconds_) run();
        start();
    } else if (event->type() == QEvent::Hide) {
        work_.reset();
    }
    return false;
}

void ShownTick::start() {
    work_ = clock_.every(seconds_, [this] { run(); });
}

void ShownTick::run() {
    lastRun_ = clock_.uptime();
    tick_();
}

}  // namespace stashwell
