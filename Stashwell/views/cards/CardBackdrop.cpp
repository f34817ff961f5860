#include "views/cards/CardBackdrop.h"

#include <QMouseEvent>
#include <QPainter>

#include "views/cards/ActionsPanel.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {
constexpr double panelCornerRadius = 24;
}

CardBackdrop::CardBackdrop(QWidget* card, QWidget* parent) : QWidget(parent), card_(card) {
    setObjectName(QStringLiteral("cardBackdrop"));
    card->setParent(this);
    card->show();
}

QRect CardBackdrop::cardGeometry(const QWidget& card, QSize size, const QRect& area) {
    if (!size.isValid()) return area;
    size = size.boundedTo(area.size());
    if (qobject_cast<const ActionsPanel*>(&card)) {
        const QPoint bottomRight(area.right() + 1 - ActionsPanel::trailingSpace,
                                 area.bottom() + 1 - ActionsPanel::bottomSpace);
        return QRect(bottomRight - QPoint(size.width(), size.height()), size);
    }
    QRect centred(QPoint(), size);
    centred.moveCenter(area.center());
    return centred;
}

bool CardBackdrop::event(QEvent* event) {
    // A card that changes its size (a taller message, another kind of saved
    // item) asks its parent to lay it out again.
    if (event->type() == QEvent::LayoutRequest) placeCard();
    return QWidget::event(event);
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
    // Each card is as large as it says, so that every click beside it lands
    // on the dimmed part.
    QSize size = card_->sizeHint();
    if (size.isValid()) size = size.expandedTo(card_->minimumSize());
    card_->setGeometry(cardGeometry(*card_, size, rect()));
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
    emit dismissed();
}

}  // namespace stashwell
