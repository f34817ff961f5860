#pragma once
// The layer of an overlay card: the column dimmed behind it (darker in the
// dark appearance), the card at its own size in its place (the actions
// panel near the bottom-trailing corner, every other card in the middle),
// and a click on the dimmed part asks to dismiss the card (dismissed), which
// whoever built the layer does: it closes the card, drops an unsaved
// saved-item draft and hands the focus back to the search field.
#include <QWidget>

namespace stashwell {

class CardBackdrop : public QWidget {
    Q_OBJECT

public:
    explicit CardBackdrop(QWidget* card, QWidget* parent = nullptr);

    QWidget* card() const { return card_; }
    // The backdrop's opacity of black in an appearance.
    static double dimming(bool dark) { return dark ? 0.22 : 0.06; }
    // Where a card of `size` sits in a backdrop of `area`: the actions panel
    // keeps its distance from the trailing and bottom edges, the others are
    // centred. A card without a size of its own takes the whole area.
    static QRect cardGeometry(const QWidget& card, QSize size, const QRect& area);

signals:
    // A click landed on the dimmed part, beside the card.
    void dismissed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeCard();

    QWidget* card_;
};

}  // namespace stashwell
