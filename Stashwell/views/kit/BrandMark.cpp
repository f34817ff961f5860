#include "views/kit/BrandMark.h"

#include <QPainter>

#include <cmath>

#include "platform/Symbols.h"

namespace stashwell {

BrandMark::BrandMark(double size, QWidget* parent) : QWidget(parent), size_(size) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

QSize BrandMark::sizeHint() const {
    const int side = int(std::ceil(frameSide(size_)));
    return {side, side};
}

void BrandMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    symbols::applicationIcon().paint(&painter, rect());
}

}  // namespace stashwell
