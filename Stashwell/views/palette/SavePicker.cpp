#include "views/palette/SavePicker.h"

#include <QLineEdit>

#include "palette/PaletteModel.h"
#include "views/palette/CardListView.h"
#include "views/palette/PaletteKeyForwarder.h"
#include "views/palette/SaveTargetDelegate.h"
#include "views/palette/SaveTargetListModel.h"

namespace stashwell {

SavePicker::SavePicker(PaletteModel& model, QWidget* parent)
    : SavePicker(model, new SaveTargetListModel(model), parent) {}

SavePicker::SavePicker(PaletteModel& model, SaveTargetListModel* items, QWidget* parent)
    : SearchableCardList(
          items, new SaveTargetDelegate,
          {cardWidth, maxListHeight, fieldRowHeight, FieldPlace::aboveList, QStringLiteral("star"),
           QStringLiteral("Save to…"), QStringLiteral("Save to"), QStringLiteral("Save targets"),
           QStringLiteral("Type a name to create a folder"), 14},
          parent),
      model_(model),
      items_(items) {
    (new PaletteKeyForwarder(model_, KeyFocus::textField, field()))->watch(*field());
    connect(field(), &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setFolderQuery(text); });
    connect(list(), &CardListView::rowClicked, this, [this](int row) {
        model_.setFolderIndex(row);
        model_.chooseSaveTarget();
    });
    // The targets follow the picker's filter, the folders and the selected item.
    CardFilter& filter = model_.savePickerFilter();
    connect(&filter, &CardFilter::queryChanged, this, &SavePicker::refresh);
    connect(&filter, &CardFilter::indexChanged, this, &SavePicker::refresh);
    for (auto signal :
         {&SearchSession::foldersChanged, &SearchSession::selectedIDChanged, &SearchSession::rowsChanged})
        connect(&model_.search(), signal, this, &SavePicker::refresh);
    refresh();
}

void SavePicker::refresh() {
    items_->refresh();
    showList(model_.folderQuery());
}

}  // namespace stashwell
