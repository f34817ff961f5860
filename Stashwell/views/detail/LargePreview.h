#pragma once
// The card that shows the selected history item larger than the detail
// pane can, read-only, while the palette's overlay is the preview. It fills
// its parent and keeps its 700 × 420 card in the middle; the one item view
// in it follows the search session's selection, and asks the palette what
// it needs through the host it is given.
#include <QWidget>

#include <memory>

#include "views/kit/PaletteViewServices.h"

namespace stashwell {

class ItemDetail;
class ItemDetailHost;
class SearchSession;
class SensitiveBlur;

class LargePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 700;
    static constexpr int cardHeight = 420;
    static constexpr double cornerRadius = 16;

    // Takes the host, which lives as long as the preview.
    LargePreview(SearchSession& search, const SensitiveBlur& blur, std::unique_ptr<ItemDetailHost> host,
                 const PaletteViewServices& services, QWidget* parent = nullptr);
    ~LargePreview() override;

    QWidget* card() const { return card_; }
    // The item view; null until a history item is selected, hidden while
    // none is.
    ItemDetail* itemDetail() const { return itemDetail_; }
    bool showsItem() const;

private:
    void refresh();

    SearchSession& search_;
    const SensitiveBlur& blur_;
    std::unique_ptr<ItemDetailHost> host_;
    PaletteViewServices services_;
    QWidget* card_;
    ItemDetail* itemDetail_ = nullptr;
};

}  // namespace stashwell
