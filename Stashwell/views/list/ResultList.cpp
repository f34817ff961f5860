#include "views/list/ResultList.h"

#include <QCursor>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include "palette/SearchSession.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/kit/PaletteViewServices.h"
#include "views/list/EmptyStateView.h"
#include "views/list/ResultListModel.h"
#include "views/list/ResultRowDelegate.h"

namespace stashwell {

ResultList::ResultList(SearchSession& search, const SensitiveBlur& blur, EmptyStateView* emptyState,
                       const PaletteViewServices& services, QWidget* parent)
    : QListView(parent),
      search_(search),
      rows_(new ResultListModel(search, services.clock, this)),
      delegate_(new ResultRowDelegate(*rows_, blur, services.images, services.appIcons, this)),
      emptyState_(emptyState) {
    emptyState_->setParent(this);
    setObjectName(QStringLiteral("resultList"));
    setModel(rows_);
    setItemDelegate(delegate_);
    // Keys belong to the palette's key handler, by way of the search field.
    setFocusPolicy(Qt::NoFocus);
    // The selection is the session's and the rows draw it themselves.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(ResultRowDelegate::rowHeight / 2);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    OverlayScrollBars::apply(*this);
    setUniformItemSizes(false);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);

    connect(&search_, &SearchSession::selectedIDChanged, this, &ResultList::followSelection);
    connect(rows_, &ResultListModel::heightsChanged, this, [this] { scheduleDelayedItemsLayout(); });
    connect(rows_, &ResultListModel::emptinessChanged, this, &ResultList::showEmptyStateWhenEmpty);
    // Rows moving under a still pointer change which one it is on.
    const auto rehover = [this] {
        hover(viewport()->underMouse() ? std::optional(viewport()->mapFromGlobal(QCursor::pos()))
                                       : std::nullopt);
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, rehover);
    connect(rows_, &QAbstractItemModel::modelReset, this, rehover);
    connect(rows_, &QAbstractItemModel::rowsInserted, this, rehover);
    connect(rows_, &QAbstractItemModel::rowsRemoved, this, rehover);
    showEmptyStateWhenEmpty();
}

ResultList::~ResultList() = default;

void ResultList::followSelection() {
    const std::optional<QString>& selected = search_.selectedID();
    if (!selected) return;
    const int position = rows_->positionOf(*selected);
    if (position < 0) return;
    // The least move that shows the whole row, and none when it shows already.
    scrollTo(rows_->index(position), QAbstractItemView::EnsureVisible);
}

void ResultList::showEmptyStateWhenEmpty() {
    const bool empty = rows_->rowCount() == 0;
    emptyState_->setGeometry(rect());
    emptyState_->setVisible(empty);
    if (empty) emptyState_->raise();
    viewport()->setVisible(!empty);
    setVerticalScrollBarPolicy(empty ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

bool ResultList::selectAt(const QPoint& position) {
    const QModelIndex index = indexAt(position);
    if (!index.isValid()) return false;
    search_.select(rows_->rowAt(index.row()).row.id());
    return true;
}

void ResultList::mousePressEvent(QMouseEvent* event) {
    // A click selects at once, without waiting to see whether a second follows.
    if (event->button() == Qt::LeftButton) selectAt(event->position().toPoint());
    event->accept();
}

void ResultList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && selectAt(event->position().toPoint())) emit pasteRequested();
    event->accept();
}

// Dragging neither selects nor moves rows.
void ResultList::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void ResultList::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

bool ResultList::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            hover(static_cast<QHoverEvent*>(event)->position().toPoint());
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            hover(std::nullopt);
            break;
        default:
            break;
    }
    return QListView::viewportEvent(event);
}

void ResultList::hover(std::optional<QPoint> position) {
    int hovered = -1;
    if (position) {
        const QModelIndex index = indexAt(*position);
        if (index.isValid() && index.row() < rows_->rowCount() &&
            ResultRowDelegate::rowRect(rows_->rowAt(index.row()), visualRect(index)).contains(*position))
            hovered = index.row();
    }
    const int previous = delegate_->hoveredRow();
    if (hovered == previous) return;
    delegate_->setHoveredRow(hovered);
    for (const int row : {previous, hovered})
        if (row >= 0 && row < rows_->rowCount()) viewport()->update(visualRect(rows_->index(row)));
}

bool ResultList::event(QEvent* event) {
    // A scroll area hands resizeEvent its viewport's resizes only, and the
    // viewport is hidden while the list is empty: the empty state follows
    // the list's own size here.
    if (event->type() == QEvent::Resize)
        emptyState_->setGeometry(QRect(QPoint(0, 0), static_cast<QResizeEvent*>(event)->size()));
    return QListView::event(event);
}

}  // namespace stashwell
