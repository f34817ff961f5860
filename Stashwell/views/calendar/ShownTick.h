#pragma once
// A tick that keeps a view's times current (a meeting's "in 20 min", the
// grid's line for now) only while the view is on screen, so a hidden palette
// wakes nobody. Shown again after a tick's time or more, the view catches up
// at once.
#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/Clock.h"

namespace stashwell {

class ShownTick final : public QObject {
public:
    // Owned by `view`.
    ShownTick(QWidget& view, Clock& clock, double seconds, std::function<void()> tick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void run();

    Clock& clock_;
    double seconds_;
    std::function<void()> tick_;
    double lastRun_;
    std::unique_ptr<ScheduledWork> work_;
};

}  // namespace stashwell
