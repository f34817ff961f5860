#include "views/palette/ActionListModel.h"

#include "views/palette/CardListChange.h"

#include "palette/PaletteModel.h"
#include "views/palette/CardListDelegate.h"

namespace stashwell {

ActionListModel::ActionListModel(PaletteModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(model) {
    refresh();
}

int ActionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant ActionListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Entry& entry = entries_[index.row()];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return entry.title;
        case CardListDelegate::headerRole:
            return index.row() == 0 || entries_[index.row() - 1].section != entry.section ? entry.section
                                                                                          : QString();
        case CardListDelegate::selectedRole:
            return index.row() == selected_;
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

QHash<int, QByteArray> ActionListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(CardListDelegate::headerRole, "header");
    names.insert(CardListDelegate::selectedRole, "selected");
    names.insert(symbolRole, "symbol");
    names.insert(shortcutRole, "shortcut");
    names.insert(destructiveRole, "destructive");
    names.insert(idRole, "actionID");
    return names;
}

void ActionListModel::refresh() {
    QList<Entry> entries;
    for (const PaletteAction& action : model_.filteredActions())
        entries.append(
            {action.id, action.title, action.symbol, action.section, action.shortcut, action.isDestructive});
    const int selected = model_.actionIndex();
    switch (cardListChange(entries_, selected_, entries, selected)) {
        case CardListChange::none:
            return;
        case CardListChange::layout:
            beginResetModel();
            entries_ = std::move(entries);
            selected_ = selected;
            endResetModel();
            return;
        case CardListChange::contents:
            entries_ = std::move(entries);
            selected_ = selected;
            if (!entries_.isEmpty()) emit dataChanged(index(0), index(int(entries_.size()) - 1));
            return;
    }
}

}  // namespace stashwell
