#pragma once
// The palette's command menu for the selected row: the actions in their
// sections, filtered by the search field at the bottom of the card. It
// draws the actions filter; the palette's keys move the selection and run
// the selected action, and a clicked action is asked for (entryChosen).
#include "views/cards/ActionListModel.h"
#include "views/cards/SearchableCardList.h"

namespace stashwell {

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

    // Lists what `actions` answers; refresh() reads it again.
    ActionsPanel(CardFilter& filter, ActionListModel::Actions actions, const PaletteKeys& keys,
                 QWidget* parent = nullptr);

    ActionListModel* listModel() const { return items_; }
    QLineEdit* searchField() const { return field(); }

private:
    ActionsPanel(CardFilter& filter, ActionListModel* items, const PaletteKeys& keys, QWidget* parent);

    ActionListModel* items_;
};

}  // namespace stashwell
