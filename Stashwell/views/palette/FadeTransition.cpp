#include "views/palette/FadeTransition.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace stashwell {

namespace {

const char* const animationName = "stashwell-fade";

QPropertyAnimation* runningFade(const QWidget& widget) {
    return widget.findChild<QPropertyAnimation*>(QLatin1String(animationName), Qt::FindDirectChildrenOnly);
}

void stopFade(QWidget& widget) {
    if (QPropertyAnimation* running = runningFade(widget)) {
        // Its finished handler must not run for a transition that was replaced.
        running->disconnect();
        running->stop();
        delete running;
    }
}

// The effect costs an offscreen pass on every paint, so it stays only while
// the transition runs.
void clearEffect(QWidget& widget) { widget.setGraphicsEffect(nullptr); }

void run(QWidget& widget, double from, double to, int milliseconds, std::function<void()> finish) {
    auto* effect = new QGraphicsOpacityEffect(&widget);
    effect->setOpacity(from);
    widget.setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", &widget);
    animation->setObjectName(QLatin1String(animationName));
    animation->setDuration(milliseconds);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(animation, &QPropertyAnimation::finished, &widget,
                     [target = QPointer<QWidget>(&widget), animation, finish = std::move(finish)] {
                         animation->deleteLater();
                         animation->setObjectName(QString());
                         if (target) finish();
                     });
    animation->start();
}

}  // namespace

void fadeIn(QWidget& widget, int milliseconds) {
    stopFade(widget);
    widget.show();
    if (milliseconds <= 0) {
        clearEffect(widget);
        return;
    }
    run(widget, 0, 1, milliseconds, [&widget] { clearEffect(widget); });
}

void fadeOut(QWidget& widget, int milliseconds, std::function<void()> done) {
    stopFade(widget);
    auto finish = [&widget, done = std::move(done)] {
        widget.hide();
        clearEffect(widget);
        if (done) done();
    };
    if (milliseconds <= 0 || widget.isHidden()) {
        finish();
        return;
    }
    run(widget, 1, 0, milliseconds, std::move(finish));
}

bool isFading(const QWidget& widget) { return runningFade(widget) != nullptr; }

}  // namespace stashwell
