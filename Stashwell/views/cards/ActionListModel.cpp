/*
 * Turns the palette's actions into list entries and answers the roles that an action row adds. The
 * base model runs the conversion when it is built and again on each refresh, compares the result
 * with the entries it holds, and passes roles it does not handle itself to contentData.
 */
#include "views/cards/ActionListModel.h"

namespace stashwell {

namespace {

QList<ActionListEntry> entries(const QList<PaletteAction>& actions) {
    QList<ActionListEntry> entries;
    for (const PaletteAction& action : actions)
        entries.append(
            {action.id, action.title, action.symbol, action.section, action.keyCaps(), action.isDestructive});
    return entries;
}

}  // namespace

// The base stores the closure and a reference to the filter, so the filter must outlive the model.
ActionListModel::ActionListModel(Actions actions, const CardFilter& filter, QObject* parent)
    : CardListModel([actions = std::move(actions)] { return entries(actions()); }, filter, parent) {}

QVariant ActionListModel::contentData(const ActionListEntry& entry, int role) const {
    switch (role) {
        case symbolRole:
            return entry.symbol;
        case shortcutRole:
            return entry.shortcut;
        case destructiveRole:
            return entry.isDestructive;
        case idRole:
            return entry.id;
        default:
            return {};
    }
}

QHash<int, QByteArray> ActionListModel::contentRoleNames() const {
    return {{symbolRole, "symbol"},
            {shortcutRole, "shortcut"},
            {destructiveRole, "destructive"},
            {idRole, "actionID"}};
}

}  // namespace stashwell
