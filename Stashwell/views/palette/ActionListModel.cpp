#include "views/palette/ActionListModel.h"

#include "palette/PaletteModel.h"

namespace stashwell {

ActionListModel::ActionListModel(PaletteModel& model, QObject* parent)
    : CardListModel(parent), model_(model) {
    refresh();
}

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

void ActionListModel::refresh() {
    QList<ActionListEntry> entries;
    for (const PaletteAction& action : model_.filteredActions())
        entries.append(
            {action.id, action.title, action.symbol, action.section, action.shortcut, action.isDestructive});
    show(std::move(entries), model_.actionIndex());
}

}  // namespace stashwell
