#include "views/kit/OverlayCard.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

namespace stashwell {

OverlayCard::OverlayCard(int width, QWidget* parent)
    : CardSurface(surfaceRadius, parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setFixedWidth(width);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, shadowOpacity));
    shadow->setBlurRadius(shadowBlur);
    shadow->setOffset(0, shadowOffsetY);
    setGraphicsEffect(shadow);
}

void OverlayCard::setContent(QWidget* content) {
    if (content_) {
        layout_->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    layout_->addWidget(content);
    updateGeometry();
}

QSize OverlayCard::sizeHint() const {
    // A wrapping label makes the height depend on the width, which a plain
    // size hint does not ask.
    const int height = layout_->hasHeightForWidth() ? layout_->totalHeightForWidth(width())
                                                    : layout_->totalSizeHint().height();
    return {width(), height};
}

}  // namespace stashwell
