#include "views/palette/ActionsPanel.h"

#include <QLineEdit>

#include "palette/PaletteModel.h"
#include "views/palette/ActionListModel.h"
#include "views/palette/ActionRowDelegate.h"
#include "views/palette/CardListView.h"
#include "views/palette/PaletteKeyForwarder.h"

namespace stashwell {

ActionsPanel::ActionsPanel(PaletteModel& model, QWidget* parent)
    : ActionsPanel(model, new ActionListModel(model), parent) {}

ActionsPanel::ActionsPanel(PaletteModel& model, ActionListModel* items, QWidget* parent)
    : SearchableCardList(items, new ActionRowDelegate,
                         {cardWidth, maxListHeight, searchRowHeight, FieldPlace::belowList,
                          QStringLiteral("magnifyingglass"), QStringLiteral("Search actions…"),
                          QStringLiteral("Search actions"), QStringLiteral("Actions"),
                          QStringLiteral("No matching actions"), 16},
                         parent),
      model_(model),
      items_(items) {
    (new PaletteKeyForwarder(model_, KeyFocus::textField, field()))->watch(*field());
    connect(field(), &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setActionQuery(text); });
    connect(list(), &CardListView::rowClicked, this, [this](int row) {
        model_.setActionIndex(row);
        model_.runSelectedAction();
    });
    // The panel draws its filter's text and highlight, and the actions,
    // which follow the selected row and what it is.
    CardFilter& filter = model_.actionsFilter();
    connect(&filter, &CardFilter::indexChanged, this, [this] { indexMoved_ = true; });
    connect(&filter, &CardFilter::queryChanged, this, &ActionsPanel::refresh);
    connect(&filter, &CardFilter::indexChanged, this, &ActionsPanel::refresh);
    for (auto signal :
         {&SearchSession::selectedIDChanged, &SearchSession::rowsChanged, &SearchSession::foldersChanged})
        connect(&model_.search(), signal, this, &ActionsPanel::refresh);
    for (auto signal : {&PaletteModel::targetAppChanged, &PaletteModel::sensitiveVersionChanged})
        connect(&model_, signal, this, &ActionsPanel::refresh);
    connect(&model_.savedItemCard(), &SavedItemCard::revealedCredentialIDChanged, this,
            &ActionsPanel::refresh);
    refresh();
}

void ActionsPanel::refresh() {
    items_->refresh();
    showList(model_.actionQuery());
    // Only a move of the selection scrolls, not the panel's first showing.
    if (indexMoved_) {
        indexMoved_ = false;
        list()->scrollRowIntoView(model_.actionIndex());
    }
}

}  // namespace stashwell
