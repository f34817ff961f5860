#pragma once
// The list inside a card: painted rows over the card's surface, never the
// keyboard focus (the card's field keeps it and the model moves the
// selection), as tall as its rows up to a maximum, then scrolling.
#include <QListView>

namespace stashwell {

class CardListDelegate;

class CardListView : public QListView {
    Q_OBJECT

public:
    CardListView(CardListDelegate* delegate, int maxHeight, QWidget* parent = nullptr);

    // The height of every entry together.
    int contentHeight() const;
    // The rect of a row in the viewport's coordinates (no section title).
    QRect rowRect(int row) const;
    // Scrolls by the least amount that shows the whole row; nothing for a
    // row out of range.
    void scrollRowIntoView(int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // A click landed on a row (not on a section title or between rows).
    void rowClicked(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int rowAt(const QPoint& position) const;

    CardListDelegate* delegate_;
    int maxHeight_;
    int pressedRow_ = -1;
};

}  // namespace stashwell
