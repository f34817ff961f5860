#include "views/kit/NoticeBanner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

#include "platform/Symbols.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

QColor NoticeBanner::fill(const QColor& tint, double opacity) {
    QColor color = tint;
    color.setAlphaF(float(opacity));
    return color;
}

NoticeBanner::NoticeBanner(int spacing, QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(10, 7, 10, 7);
    row_->setSpacing(spacing);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QPushButton* NoticeBanner::prominentButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    applyProminentButtonStyle(*button, ControlSize::small);
    return button;
}

void NoticeBanner::setTextColor(QLabel& label, const QColor& color) { stashwell::setTextColor(label, color); }

void NoticeBanner::setSymbol(QLabel& label, const QString& symbol, double side, const QColor& color) {
    const int pixels = int(std::lround(side));
    label.setPixmap(symbols::icon(symbol, color).pixmap(QSize(pixels, pixels), label.devicePixelRatioF()));
    label.setFixedSize(pixels, pixels);
}

void NoticeBanner::finishSetUp() {
    if (polished_) return;
    polished_ = true;
    restyle(Theme::of(*this));
}

void NoticeBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, fill(tint(Theme::of(*this)), tintOpacity()));
}

void NoticeBanner::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && polished_) restyle(Theme::of(*this));
}

}  // namespace stashwell
