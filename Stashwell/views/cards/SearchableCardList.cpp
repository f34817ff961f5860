#include "views/cards/SearchableCardList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "palette/CardFilter.h"
#include "views/cards/CardListDelegate.h"
#include "views/cards/CardListModel.h"
#include "views/cards/CardListView.h"
#include "views/cards/CardStyle.h"
#include "views/kit/Theme.h"

namespace stashwell {

SearchableCardList::SearchableCardList(CardFilter& filter, const PaletteKeys& keys, CardListItems* items,
                                       CardListDelegate* delegate, Layout layout, QWidget* parent)
    : OverlayCard(layout.width, parent),
      filter_(filter),
      layout_(std::move(layout)),
      items_(items),
      symbol_(new QLabel),
      field_(new QLineEdit),
      separator_(makeCardSeparator()),
      list_(new CardListView(delegate, layout_.maxListHeight)),
      empty_(new QLabel(layout_.emptyNote)) {
    items_->setParent(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* fieldRow = new QWidget;
    fieldRow->setFixedHeight(layout_.fieldRowHeight);
    auto* row = new QHBoxLayout(fieldRow);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(symbol_);
    field_->setPlaceholderText(layout_.placeholder);
    field_->setAccessibleName(layout_.fieldName);
    row->addWidget(field_, 1);

    list_->setModel(items_);
    list_->setAccessibleName(layout_.listName);
    if (layout_.fieldPlace == FieldPlace::aboveList) {
        column->addWidget(fieldRow);
        column->addWidget(separator_);
        column->addWidget(list_);
        column->addWidget(empty_);
    } else {
        column->addWidget(list_);
        column->addWidget(empty_);
        column->addWidget(separator_);
        column->addWidget(fieldRow);
    }
    setContent(content);
    restyle();

    (new PaletteKeyForwarder(keys, KeyFocus::textField, field_))->watch(*field_);
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { filter_.setQuery(text); });
    connect(list_, &CardListView::rowClicked, this, [this](int row) {
        filter_.setIndex(row);
        emit entryChosen();
    });
    // Only a move of the selection scrolls, not the card's first showing.
    connect(&filter_, &CardFilter::indexChanged, this, [this] { indexMoved_ = true; });
    connect(&filter_, &CardFilter::queryChanged, this, &SearchableCardList::refresh);
    connect(&filter_, &CardFilter::indexChanged, this, &SearchableCardList::refresh);
    showList();
}

void SearchableCardList::refresh() {
    items_->refresh();
    showList();
    if (indexMoved_) {
        indexMoved_ = false;
        if (layout_.keepsSelectionInView) list_->scrollRowIntoView(filter_.index());
    }
}

void SearchableCardList::showList() {
    if (const QString& query = filter_.query(); field_->text() != query) field_->setText(query);
    const bool empty = items_->rowCount() == 0;
    list_->setVisible(!empty);
    empty_->setVisible(empty);
    list_->updateGeometry();
}

void SearchableCardList::showEvent(QShowEvent* event) {
    OverlayCard::showEvent(event);
    field_->setFocus(Qt::OtherFocusReason);
}

void SearchableCardList::changeEvent(QEvent* event) {
    OverlayCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) restyle();
}

void SearchableCardList::restyle() {
    const Theme& theme = Theme::of(*this);
    styleCardSymbol(*symbol_, layout_.symbol, theme);
    styleCardField(*field_, theme);
    styleCardSeparator(*separator_, theme);
    styleCardNote(*empty_, layout_.noteSpace, theme);
    list_->viewport()->update();
}

}  // namespace stashwell
