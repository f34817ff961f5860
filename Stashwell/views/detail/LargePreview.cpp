#include "views/detail/LargePreview.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QVBoxLayout>

#include "palette/SearchSession.h"
#include "views/detail/ItemDetail.h"
#include "views/detail/ItemDetailHost.h"
#include "views/kit/CardSurface.h"

namespace stashwell {

LargePreview::LargePreview(SearchSession& search, const SensitiveBlur& blur,
                           std::unique_ptr<ItemDetailHost> host, const PaletteViewServices& services,
                           QWidget* parent)
    : QWidget(parent), search_(search), blur_(blur), host_(std::move(host)), services_(services) {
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

    connect(&search_, &SearchSession::selectedIDChanged, this, &LargePreview::refresh);
    connect(&search_, &SearchSession::rowsChanged, this, &LargePreview::refresh);
    refresh();
}

LargePreview::~LargePreview() {
    disconnect(&search_, nullptr, this, nullptr);
    // The item view goes before the host it asks.
    delete itemDetail_;
}

bool LargePreview::showsItem() const { return itemDetail_ && !itemDetail_->isHidden(); }

void LargePreview::refresh() {
    const std::optional<marrowdeck::ClipboardItem> item = search_.selectedItem();
    if (!item) {
        if (itemDetail_) itemDetail_->hide();
        return;
    }
    // One view for every item: the arrows redraw it with the next one.
    if (itemDetail_) {
        itemDetail_->setItem(*item, search_.itemInfo(*item));
    } else {
        itemDetail_ =
            new ItemDetail(*host_, search_, blur_, services_, *item, search_.itemInfo(*item), false, card_);
        card_->layout()->addWidget(itemDetail_);
    }
    itemDetail_->show();
}

}  // namespace stashwell
