#include "views/palette/ActionsPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "palette/PaletteModel.h"
#include "views/palette/ActionListModel.h"
#include "views/palette/ActionRowDelegate.h"
#include "views/palette/CardListView.h"
#include "views/palette/CardStyle.h"
#include "views/palette/PaletteKeyForwarder.h"
#include "views/palette/Theme.h"

namespace stashwell {

namespace {

constexpr int noteSpace = 16;

}  // namespace

ActionsPanel::ActionsPanel(PaletteModel& model, QWidget* parent)
    : OverlayCard(cardWidth, parent),
      model_(model),
      items_(new ActionListModel(model, this)),
      list_(new CardListView(new ActionRowDelegate, maxListHeight)),
      empty_(new QLabel(QStringLiteral("No matching actions"))),
      separator_(makeCardSeparator()),
      magnifier_(new QLabel),
      field_(new QLineEdit) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    list_->setModel(items_);
    list_->setAccessibleName(QStringLiteral("Actions"));
    column->addWidget(list_);
    column->addWidget(empty_);
    column->addWidget(separator_);

    auto* searchRow = new QWidget;
    searchRow->setFixedHeight(searchRowHeight);
    auto* row = new QHBoxLayout(searchRow);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(magnifier_);
    field_->setPlaceholderText(QStringLiteral("Search actions…"));
    field_->setAccessibleName(QStringLiteral("Search actions"));
    field_->setText(model_.actionQuery());
    row->addWidget(field_, 1);
    (new PaletteKeyForwarder(model_, KeyFocus::textField, field_))->watch(*field_);
    column->addWidget(searchRow);
    setContent(content);

    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setActionQuery(text); });
    connect(list_, &CardListView::rowClicked, this, [this](int row) {
        model_.setActionIndex(row);
        model_.runSelectedAction();
    });
    // The panel draws its filter's text and highlight, and the actions,
    // which follow the selected row and what it is.
    CardFilter& filter = model_.actionsFilter();
    connect(&filter, &CardFilter::indexChanged, this, [this] { indexMoved_ = true; });
    connect(&filter, &CardFilter::queryChanged, this, &ActionsPanel::refresh);
    connect(&filter, &CardFilter::indexChanged, this, &ActionsPanel::refresh);
    for (auto signal : {&PaletteModel::selectedIDChanged, &PaletteModel::rowsChanged,
                        &PaletteModel::foldersChanged, &PaletteModel::targetAppChanged,
                        &PaletteModel::revealedCredentialIDChanged, &PaletteModel::sensitiveVersionChanged})
        connect(&model_, signal, this, &ActionsPanel::refresh);
    refresh();
    restyle();
}

void ActionsPanel::refresh() {
    if (field_->text() != model_.actionQuery()) field_->setText(model_.actionQuery());
    items_->refresh();
    const bool empty = items_->rowCount() == 0;
    list_->setVisible(!empty);
    empty_->setVisible(empty);
    list_->updateGeometry();
    // Only a move of the selection scrolls, not the panel's first showing.
    if (indexMoved_) {
        indexMoved_ = false;
        list_->scrollRowIntoView(model_.actionIndex());
    }
}

void ActionsPanel::showEvent(QShowEvent* event) {
    OverlayCard::showEvent(event);
    field_->setFocus(Qt::OtherFocusReason);
}

void ActionsPanel::changeEvent(QEvent* event) {
    OverlayCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) restyle();
}

void ActionsPanel::restyle() {
    const Theme& theme = Theme::of(*this);
    styleCardSeparator(*separator_, theme);
    styleCardField(*field_, theme);
    styleCardSymbol(*magnifier_, QStringLiteral("magnifyingglass"), theme);
    styleCardNote(*empty_, noteSpace, theme);
    list_->viewport()->update();
}

}  // namespace stashwell
