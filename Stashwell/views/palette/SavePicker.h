#pragma once
// The card in which the user decides where the selected history item goes:
// a saved kind, an existing folder, or a new folder named by what is typed.
// The field edits the model's folderQuery, which filters the targets; the
// model's keys move the selection and choose; a click chooses a row.
#include "views/palette/OverlayCard.h"

class QLabel;
class QLineEdit;

namespace stashwell {

class CardListView;
class PaletteModel;
class SaveTargetListModel;

class SavePicker : public OverlayCard {
    Q_OBJECT

public:
    static constexpr int cardWidth = 360;
    static constexpr int maxListHeight = 290;
    static constexpr int fieldRowHeight = 40;

    explicit SavePicker(PaletteModel& model, QWidget* parent = nullptr);

    CardListView* list() const { return list_; }
    SaveTargetListModel* listModel() const { return items_; }
    QLabel* emptyLabel() const { return empty_; }
    QLineEdit* field() const { return field_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void restyle();

    PaletteModel& model_;
    SaveTargetListModel* items_;
    QLabel* star_;
    QLineEdit* field_;
    QWidget* separator_;
    CardListView* list_;
    QLabel* empty_;
};

}  // namespace stashwell
