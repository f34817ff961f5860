#pragma once
// The palette's command menu for the selected row: the model's actions in
// their sections, filtered by the search field at the bottom of the card.
// The model's keys move the selection and run the selected action; the
// panel draws, keeps the selected row in view and runs a clicked action.
#include "views/palette/OverlayCard.h"

class QLabel;
class QLineEdit;

namespace stashwell {

class ActionListModel;
class CardListView;
class PaletteModel;

class ActionsPanel : public OverlayCard {
    Q_OBJECT

public:
    static constexpr int cardWidth = 340;
    static constexpr int maxListHeight = 300;
    static constexpr int searchRowHeight = 38;
    // The space the card keeps from the palette's trailing and bottom edges
    // where it sits in the bottom-trailing corner.
    static constexpr int trailingSpace = 12;
    static constexpr int bottomSpace = 44;

    explicit ActionsPanel(PaletteModel& model, QWidget* parent = nullptr);

    CardListView* list() const { return list_; }
    ActionListModel* listModel() const { return items_; }
    QLabel* emptyLabel() const { return empty_; }
    QLineEdit* searchField() const { return field_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void restyle();

    PaletteModel& model_;
    ActionListModel* items_;
    CardListView* list_;
    QLabel* empty_;
    QWidget* separator_;
    QLabel* magnifier_;
    QLineEdit* field_;
    bool indexMoved_ = false;
};

}  // namespace stashwell
