/*
 * Configures the shared searchable list as the card for choosing a save target, supplying the
 * model, the delegate, the measures and the wording.
 */
#include "views/cards/SavePicker.h"

#include "views/cards/SaveTargetDelegate.h"

namespace stashwell {

// Goes through the private constructor because the model must exist before the base class is
// built, and the base and items_ need the same pointer.
SavePicker::SavePicker(CardFilter& filter, SaveTargetListModel::Targets targets, const PaletteKeys& keys,
                       QWidget* parent)
    : SavePicker(filter, new SaveTargetListModel(std::move(targets), filter), keys, parent) {}

SavePicker::SavePicker(CardFilter& filter, SaveTargetListModel* items, const PaletteKeys& keys,
                       QWidget* parent)
    : SearchableCardList(
          filter, keys, items, new SaveTargetDelegate,
          {cardWidth, maxListHeight, fieldRowHeight, FieldPlace::aboveList, QStringLiteral("star"),
           QStringLiteral("Save to…"), QStringLiteral("Save to"), QStringLiteral("Save targets"),
           QStringLiteral("Type a name to create a folder"), 14, false},
          parent),
      items_(items) {}

}  // namespace stashwell
