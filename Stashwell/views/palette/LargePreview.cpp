#include "views/palette/LargePreview.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QVBoxLayout>

#include "palette/PaletteModel.h"
#include "views/palette/CardSurface.h"
#include "views/palette/ItemDetail.h"

namespace stashwell {

LargePreview::LargePreview(PaletteModel& model, const PaletteViewServices& services, QWidget* parent)
    : QWidget(parent), model_(model), services_(services) {
    auto* centre = new QGridLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    card_ = new CardSurface(cornerRadius, this);
    card_->setObjectName(QStringLiteral("previewCard"));
    card_->setFixedSize(cardWidth, cardHeight);
    // The shadow goes on the preview, which the backdrop sizes to the card:
    // on the card it would be cut at the preview's edges.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.25f));
    shadow->setBlurRadius(40);  // a blur of twice the shadow's radius
    shadow->setOffset(0, 8);
    setGraphicsEffect(shadow);
    auto* stack = new QVBoxLayout(card_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    centre->addWidget(card_, 0, 0, Qt::AlignCenter);

    connect(&model_.search(), &SearchSession::selectedIDChanged, this, &LargePreview::refresh);
    connect(&model_.search(), &SearchSession::rowsChanged, this, &LargePreview::refresh);
    refresh();
}

LargePreview::~LargePreview() { disconnect(&model_, nullptr, this, nullptr); }

bool LargePreview::showsItem() const { return itemDetail_ && !itemDetail_->isHidden(); }

void LargePreview::refresh() {
    const std::optional<marrowdeck::ClipboardItem> item = model_.selectedItem();
    if (!item) {
        if (itemDetail_) itemDetail_->hide();
        return;
    }
    // One view for every item: the arrows redraw it with the next one.
    if (itemDetail_) {
        itemDetail_->setItem(*item, model_.search().itemInfo(*item));
    } else {
        itemDetail_ = new ItemDetail(model_, services_, *item, model_.search().itemInfo(*item), false, card_);
        card_->layout()->addWidget(itemDetail_);
    }
    itemDetail_->show();
}

}  // namespace stashwell
