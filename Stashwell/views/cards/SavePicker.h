#pragma once
// The card in which the user decides where the selected history item goes:
// a saved kind, an existing folder, or a new folder named by what is typed.
// It draws the save picker's filter, whose text filters the targets; the
// palette's keys move the selection and choose, and a clicked target is
// asked for (entryChosen).
#include "views/cards/SaveTargetListModel.h"
#include "views/cards/SearchableCardList.h"

namespace stashwell {

class SavePicker : public SearchableCardList {
    Q_OBJECT

public:
    static constexpr int cardWidth = 360;
    static constexpr int maxListHeight = 290;
    static constexpr int fieldRowHeight = 40;

    // Lists what `targets` answers; refresh() reads it again.
    SavePicker(CardFilter& filter, SaveTargetListModel::Targets targets, const PaletteKeys& keys,
               QWidget* parent = nullptr);

    SaveTargetListModel* listModel() const { return items_; }

private:
    SavePicker(CardFilter& filter, SaveTargetListModel* items, const PaletteKeys& keys, QWidget* parent);

    SaveTargetListModel* items_;
};

}  // namespace stashwell
