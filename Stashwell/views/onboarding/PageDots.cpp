#include "views/onboarding/PageDots.h"

#include <QPainter>

#include "views/kit/AccentColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

PageDots::PageDots(int count, int current, QWidget* parent)
    : QWidget(parent), count_(count), current_(current) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    describe();
}

void PageDots::setCurrent(int current) {
    if (current == current_) return;
    current_ = current;
    describe();
    update();
}

void PageDots::describe() {
    setAccessibleName(QStringLiteral("Step ") + QString::number(current_ + 1) + QStringLiteral(" of ") +
                      QString::number(count_));
}

QSize PageDots::sizeHint() const { return {(count_ - 1) * (dotSide + spacing) + currentWidth, dotSide}; }

QList<QRectF> PageDots::dots() const {
    QList<QRectF> result;
    double x = 0;
    const double y = (height() - dotSide) / 2.0;
    for (int page = 0; page < count_; ++page) {
        const double width = page == current_ ? currentWidth : dotSide;
        result << QRectF(x, y, width, dotSide);
        x += width + spacing;
    }
    return result;
}

void PageDots::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::of(*this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QList<QRectF> shapes = dots();
    for (int page = 0; page < shapes.size(); ++page) {
        painter.setBrush(page == current_ ? accentColor() : theme.primaryAt(0.18));
        painter.drawRoundedRect(shapes[page], dotSide / 2.0, dotSide / 2.0);
    }
}

}  // namespace stashwell
