#include "views/palette/CardBackdrop.h"

#include <QMouseEvent>
#include <QPainter>

#include "palette/PaletteModel.h"
#include "views/palette/Theme.h"

namespace stashwell {

namespace {
constexpr double panelCornerRadius = 24;
}

CardBackdrop::CardBackdrop(PaletteModel& model, QWidget* card, QWidget* parent)
    : QWidget(parent), model_(model), card_(card) {
    setObjectName(QStringLiteral("cardBackdrop"));
    card->setParent(this);
    card->show();
}

void CardBackdrop::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCard();
}

void CardBackdrop::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeCard();
}

void CardBackdrop::placeCard() {
    // A card of fixed size sits at the bottom-trailing corner; one that
    // grows takes the whole column and places itself.
    if (card_->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed || card_->maximumWidth() < width()) {
        const QSize size = card_->sizeHint().expandedTo(card_->minimumSize());
        card_->setGeometry(QRect(QPoint(width() - size.width(), height() - size.height()), size));
    } else {
        card_->setGeometry(rect());
    }
}

void CardBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor dim(Qt::black);
    dim.setAlphaF(dimming(Theme::of(*this).isDark()));
    painter.setBrush(dim);
    painter.drawRoundedRect(QRectF(rect()), panelCornerRadius, panelCornerRadius);
}

void CardBackdrop::mousePressEvent(QMouseEvent* event) {
    // Clicks on the card's own blank parts come here too: only the dimmed
    // part closes it.
    if (card_ && card_->geometry().contains(event->position().toPoint())) return;
    model_.setOverlay(std::nullopt);
    model_.setSavedDraft(std::nullopt);
    model_.bumpSearchFocus();
}

}  // namespace stashwell
