/*
 * Makes a list as tall as its painted rows, up to a maximum, and turns mouse input into row
 * clicks. Heights come from the delegate entry by entry, because an entry can carry a section
 * header above its row, and the same delegate narrows an entry's rect down to the row itself.
 * Scrolling and hit testing both use that narrowed rect, so a header never counts as a row. A
 * press remembers its row and the release compares against it.
 */
#include "views/cards/CardListView.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "views/cards/CardListDelegate.h"
#include "views/kit/OverlayScrollBars.h"

namespace stashwell {

CardListView::CardListView(CardListDelegate* delegate, int maxHeight, QWidget* parent)
    : QListView(parent), delegate_(delegate), maxHeight_(maxHeight) {
    // setItemDelegate() does not take ownership, so the view becomes the delegate's parent and
    // deletes it.
    delegate->setParent(this);
    setItemDelegate(delegate);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Per-pixel scrolling makes the scroll bar's value a pixel offset, which scrollRowIntoView()
    // relies on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    OverlayScrollBars::apply(*this);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    // The card's surface shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int CardListView::contentHeight() const {
    if (!model()) return 0;
    const int count = model()->rowCount();
    int height = 0;
    for (int row = 0; row < count; ++row) {
        const bool hasHeader =
            !model()->index(row, 0).data(CardListDelegate::headerRole).toString().isEmpty();
        height += delegate_->entryHeight(row, count, hasHeader);
    }
    return height;
}

QSize CardListView::sizeHint() const {
    return {QListView::sizeHint().width(), qMin(contentHeight(), maxHeight_)};
}

QRect CardListView::rowRect(int row) const {
    if (!model() || row < 0 || row >= model()->rowCount()) return {};
    return delegate_->rowRect(visualRect(model()->index(row, 0)), row, model()->rowCount());
}

void CardListView::scrollRowIntoView(int row) {
    const QRect rect = rowRect(row);
    if (rect.isNull()) return;
    QScrollBar* bar = verticalScrollBar();
    // A negative top is the distance hidden above. QRect::bottom() is the last pixel inside, hence
    // the + 1: in a viewport 290 high, a row whose bottom is 299 scrolls by 299 + 1 - 290 = 10.
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
}

int CardListView::rowAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    if (!index.isValid() || !rowRect(index.row()).contains(position)) return -1;
    return index.row();
}

// A click is a press and a release on the same row; the view's own
// selection, dragging and editing stay off.
void CardListView::mousePressEvent(QMouseEvent* event) {
    pressedRow_ = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint()) : -1;
    event->accept();
}

void CardListView::mouseReleaseEvent(QMouseEvent* event) {
    const int row = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint()) : -1;
    const bool click = row >= 0 && row == pressedRow_;
    // The press is forgotten before the signal goes out, and nothing of the view is touched after
    // it.
    pressedRow_ = -1;
    event->accept();
    if (click) emit rowClicked(row);
}

void CardListView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

// Qt sends a double-click event in place of the second press, so pressedRow_ stays -1 and the
// second release emits no further click.
void CardListView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace stashwell
