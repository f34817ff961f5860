/*
 * Sets up the searchable card for actions: its sizes, texts and row delegate, with the search
 * field below the list.
 */
#include "views/cards/ActionsPanel.h"

#include "views/cards/ActionRowDelegate.h"

namespace stashwell {

// Creates the model first and hands it to the private constructor, because both the base class and
// items_ need the same pointer and the base is initialised before any member.
ActionsPanel::ActionsPanel(CardFilter& filter, ActionListModel::Actions actions, const PaletteKeys& keys,
                           QWidget* parent)
    : ActionsPanel(filter, new ActionListModel(std::move(actions), filter), keys, parent) {}

ActionsPanel::ActionsPanel(CardFilter& filter, ActionListModel* items, const PaletteKeys& keys,
                           QWidget* parent)
    : SearchableCardList(filter, keys, items, new ActionRowDelegate,
                         {cardWidth, maxListHeight, searchRowHeight, FieldPlace::belowList,
                          QStringLiteral("magnifyingglass"), QStringLiteral("Search actions…"),
                          QStringLiteral("Search actions"), QStringLiteral("Actions"),
                          QStringLiteral("No matching actions"), 16, true},
                         parent),
      items_(items) {}

}  // namespace stashwell
