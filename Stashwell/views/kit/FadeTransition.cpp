#include "views/kit/FadeTransition.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace stashwell {

namespace {

const char* const animationName = "stashwell-fade";

// Draws the widget at an opacity, scaled about its centre and moved down.
class FadeEffect final : public QGraphicsEffect {
public:
    explicit FadeEffect(QObject* parent) : QGraphicsEffect(parent) {}

    FadeState state() const { return state_; }
    void setState(const FadeState& state) {
        state_ = state;
        update();
    }

    QRectF boundingRectFor(const QRectF& rect) const override {
        // Room for the drop, so the moved widget is not cut at its own edge.
        return rect.adjusted(0, std::min(0.0, state_.drop), 0, std::max(0.0, state_.drop));
    }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull()) return;
        const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
        painter->save();
        painter->setOpacity(painter->opacity() * state_.opacity);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(bounds.center() + QPointF(0, state_.drop));
        painter->scale(state_.scale, state_.scale);
        painter->translate(-bounds.center());
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    FadeState state_;
};

QVariantAnimation* runningFade(const QWidget& widget) {
    return widget.findChild<QVariantAnimation*>(QLatin1String(animationName), Qt::FindDirectChildrenOnly);
}

void stopFade(QWidget& widget) {
    if (QVariantAnimation* running = runningFade(widget)) {
        // Its finished handler must not run for a transition that was replaced.
        running->disconnect();
        running->stop();
        delete running;
    }
}

// The effect costs an offscreen pass on every paint, so it stays only while
// the transition runs.
void clearEffect(QWidget& widget) { widget.setGraphicsEffect(nullptr); }

double between(double from, double to, double progress) { return from + (to - from) * progress; }

void run(QWidget& widget, FadeState from, FadeState to, int milliseconds, std::function<void()> finish) {
    auto* effect = new FadeEffect(&widget);
    effect->setState(from);
    widget.setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(&widget);
    animation->setObjectName(QLatin1String(animationName));
    animation->setDuration(milliseconds);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                     [effect, from, to](const QVariant& v) {
                         const double progress = v.toDouble();
                         effect->setState({between(from.opacity, to.opacity, progress),
                                           between(from.scale, to.scale, progress),
                                           between(from.drop, to.drop, progress)});
                     });
    QObject::connect(animation, &QVariantAnimation::finished, &widget,
                     [target = QPointer<QWidget>(&widget), animation, finish = std::move(finish)] {
                         animation->deleteLater();
                         animation->setObjectName(QString());
                         if (target) finish();
                     });
    animation->start();
}

FadeState hidden(FadeFrom at) { return {0, at.scale, at.drop}; }

}  // namespace

void fadeIn(QWidget& widget, int milliseconds, FadeFrom from) {
    stopFade(widget);
    widget.show();
    if (milliseconds <= 0) {
        clearEffect(widget);
        return;
    }
    run(widget, hidden(from), FadeState{}, milliseconds, [&widget] { clearEffect(widget); });
}

void fadeOut(QWidget& widget, int milliseconds, std::function<void()> done, FadeFrom to) {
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
    if (QWidget* focused = QApplication::focusWidget(); focused && widget.isAncestorOf(focused))
        focused->clearFocus();
    run(widget, FadeState{}, hidden(to), milliseconds, std::move(finish));
}

bool isFading(const QWidget& widget) { return runningFade(widget) != nullptr; }

FadeState fadeState(const QWidget& widget) {
    if (const auto* effect = dynamic_cast<const FadeEffect*>(widget.graphicsEffect())) return effect->state();
    return {};
}

}  // namespace stashwell
