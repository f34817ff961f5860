#pragma once
// The palette's command menu for the selected row: the model's actions in
// their sections, filtered by the search field at the bottom of the card.
// The model's keys move the selection and run the selected action; the
// panel draws, keeps the selected row in view and runs a clicked action.
#include "views/palette/SearchableCardList.h"

namespace stashwell {

class ActionListModel;
class PaletteModel;

class ActionsPanel : public SearchableCardList {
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

    ActionListModel* listModel() const { return items_; }
    QLineEdit* searchField() const { return field(); }

private:
    ActionsPanel(PaletteModel& model, ActionListModel* items, QWidget* parent);
    void refresh();

    PaletteModel& model_;
    ActionListModel* items_;
    bool indexMoved_ = false;
};

}  // namespace stashwell
