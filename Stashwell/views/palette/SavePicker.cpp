#include "views/palette/SavePicker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "palette/PaletteModel.h"
#include "views/palette/CardListView.h"
#include "views/palette/CardStyle.h"
#include "views/palette/PaletteKeyForwarder.h"
#include "views/palette/SaveTargetDelegate.h"
#include "views/palette/SaveTargetListModel.h"
#include "views/palette/Theme.h"

namespace stashwell {

namespace {

constexpr int noteSpace = 14;

}  // namespace

SavePicker::SavePicker(PaletteModel& model, QWidget* parent)
    : OverlayCard(cardWidth, parent),
      model_(model),
      items_(new SaveTargetListModel(model, this)),
      star_(new QLabel),
      field_(new QLineEdit),
      separator_(makeCardSeparator()),
      list_(new CardListView(new SaveTargetDelegate, maxListHeight)),
      empty_(new QLabel(QStringLiteral("Type a name to create a folder"))) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* fieldRow = new QWidget;
    fieldRow->setFixedHeight(fieldRowHeight);
    auto* row = new QHBoxLayout(fieldRow);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addWidget(star_);
    field_->setPlaceholderText(QStringLiteral("Save to…"));
    field_->setAccessibleName(QStringLiteral("Save to"));
    field_->setText(model_.folderQuery());
    row->addWidget(field_, 1);
    (new PaletteKeyForwarder(model_, KeyFocus::textField, field_))->watch(*field_);
    column->addWidget(fieldRow);
    column->addWidget(separator_);

    list_->setModel(items_);
    list_->setAccessibleName(QStringLiteral("Save targets"));
    column->addWidget(list_);
    column->addWidget(empty_);
    setContent(content);

    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setFolderQuery(text); });
    connect(list_, &CardListView::rowClicked, this, [this](int row) {
        model_.setFolderIndex(row);
        model_.chooseSaveTarget();
    });
    // The targets follow the picker's filter, the folders and the selected item.
    CardFilter& filter = model_.savePickerFilter();
    connect(&filter, &CardFilter::queryChanged, this, &SavePicker::refresh);
    connect(&filter, &CardFilter::indexChanged, this, &SavePicker::refresh);
    for (auto signal :
         {&PaletteModel::foldersChanged, &PaletteModel::selectedIDChanged, &PaletteModel::rowsChanged})
        connect(&model_, signal, this, &SavePicker::refresh);
    refresh();
    restyle();
}

void SavePicker::refresh() {
    if (field_->text() != model_.folderQuery()) field_->setText(model_.folderQuery());
    items_->refresh();
    const bool empty = items_->rowCount() == 0;
    list_->setVisible(!empty);
    empty_->setVisible(empty);
    list_->updateGeometry();
}

void SavePicker::showEvent(QShowEvent* event) {
    OverlayCard::showEvent(event);
    field_->setFocus(Qt::OtherFocusReason);
}

void SavePicker::changeEvent(QEvent* event) {
    OverlayCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) restyle();
}

void SavePicker::restyle() {
    const Theme& theme = Theme::of(*this);
    styleCardSymbol(*star_, QStringLiteral("star"), theme);
    styleCardField(*field_, theme);
    styleCardSeparator(*separator_, theme);
    styleCardNote(*empty_, noteSpace, theme);
    list_->viewport()->update();
}

}  // namespace stashwell
