#pragma once
// The card that shows the selected history item larger than the detail
// pane can, read-only, while the palette's overlay is the preview. It fills
// its parent and keeps its 700 × 420 card in the middle; the one item view
// in it follows the selection.
#include <QWidget>

#include "views/palette/PaletteViewServices.h"

namespace stashwell {

class ItemDetail;
class PaletteModel;

class LargePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 700;
    static constexpr int cardHeight = 420;
    static constexpr double cornerRadius = 16;

    LargePreview(PaletteModel& model, const PaletteViewServices& services, QWidget* parent = nullptr);
    ~LargePreview() override;

    QWidget* card() const { return card_; }
    // The item view; null until a history item is selected, hidden while
    // none is.
    ItemDetail* itemDetail() const { return itemDetail_; }
    bool showsItem() const;

private:
    void refresh();

    PaletteModel& model_;
    PaletteViewServices services_;
    QWidget* card_;
    ItemDetail* itemDetail_ = nullptr;
};

}  // namespace stashwell
