#pragma once
// The card in which the user decides where the selected history item goes:
// a saved kind, an existing folder, or a new folder named by what is typed.
// The field edits the model's folderQuery, which filters the targets; the
// model's keys move the selection and choose; a click chooses a row.
#include "views/palette/SearchableCardList.h"

namespace stashwell {

class PaletteModel;
class SaveTargetListModel;

class SavePicker : public SearchableCardList {
    Q_OBJECT

public:
    static constexpr int cardWidth = 360;
    static constexpr int maxListHeight = 290;
    static constexpr int fieldRowHeight = 40;

    explicit SavePicker(PaletteModel& model, QWidget* parent = nullptr);

    SaveTargetListModel* listModel() const { return items_; }

private:
    SavePicker(PaletteModel& model, SaveTargetListModel* items, QWidget* parent);
    void refresh();

    PaletteModel& model_;
    SaveTargetListModel* items_;
};

}  // namespace stashwell
