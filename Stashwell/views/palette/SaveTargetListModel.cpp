#include "views/palette/SaveTargetListModel.h"

#include "views/palette/CardListChange.h"

#include "views/palette/SavedKindStyle.h"

#include "palette/PaletteModel.h"
#include "views/palette/CardListDelegate.h"
#include "views/palette/Theme.h"

namespace stashwell {

using marrowdeck::SavedKind;

SaveTargetListModel::SaveTargetListModel(PaletteModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(model) {
    refresh();
}

QString SaveTargetListModel::symbol(SavedKind kind) { return savedkind::symbol(kind); }

SaveTargetListModel::Tint SaveTargetListModel::tint(SavedKind kind) {
    switch (kind) {
        case SavedKind::email:
            return Tint::blue;
        case SavedKind::link:
            return Tint::teal;
        case SavedKind::credential:
            return Tint::yellow;
        case SavedKind::snippet:
            return Tint::indigo;
    }
    return Tint::blue;
}

QString SaveTargetListModel::pluralName(SavedKind kind) { return savedkind::pluralName(kind); }

QColor SaveTargetListModel::color(Tint tint, const Theme& theme) {
    switch (tint) {
        case Tint::blue:
            return theme.blue();
        case Tint::teal:
            return theme.teal();
        case Tint::yellow:
            return theme.yellow();
        case Tint::indigo:
            return theme.indigo();
        case Tint::green:
            return theme.green();
    }
    return theme.blue();
}

int SaveTargetListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant SaveTargetListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Entry& entry = entries_[index.row()];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return entry.text;
        case CardListDelegate::headerRole:
            return index.row() == 0 || entries_[index.row() - 1].section != entry.section ? entry.section
                                                                                          : QString();
        case CardListDelegate::selectedRole:
            return index.row() == selected_;
        case symbolRole:
            return entry.symbol;
        case tintRole:
            return int(entry.tint);
        case trailingRole:
            return int(entry.trailing);
        case itemCountRole:
            return entry.trailing == Trailing::itemCount ? QVariant(entry.itemCount) : QVariant();
        case idRole:
            return entry.id;
        default:
            return {};
    }
}

QHash<int, QByteArray> SaveTargetListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(CardListDelegate::headerRole, "header");
    names.insert(CardListDelegate::selectedRole, "selected");
    names.insert(symbolRole, "symbol");
    names.insert(tintRole, "tint");
    names.insert(trailingRole, "trailing");
    names.insert(itemCountRole, "itemCount");
    names.insert(idRole, "targetID");
    return names;
}

void SaveTargetListModel::refresh() {
    const QString saved = QStringLiteral("Saved");
    const QString folders = QStringLiteral("Folders");
    QList<Entry> entries;
    for (const SaveTarget& target : model_.saveTargets()) {
        Entry entry;
        entry.id = target.id();
        if (const auto* quick = target.quick()) {
            entry.section = saved;
            entry.text = pluralName(quick->kind);
            entry.symbol = symbol(quick->kind);
            entry.tint = tint(quick->kind);
            const bool credential = quick->kind == SavedKind::credential;
            entry.trailing = quick->suggested
                                 ? (credential ? Trailing::suggestedBadgeAndLock : Trailing::suggestedBadge)
                                 : (credential ? Trailing::lock : Trailing::nothing);
        } else if (const auto* summary = target.folder()) {
            entry.section = folders;
            entry.text = QString::fromStdString(summary->folder.name);
            entry.symbol = QStringLiteral("folder.fill");
            entry.tint = Tint::blue;
            entry.trailing = Trailing::itemCount;
            entry.itemCount = summary->itemCount;
        } else if (const auto* create = target.createFolder()) {
            entry.section = folders;
            entry.text = QStringLiteral("Create folder “") + create->name + QStringLiteral("”");
            entry.symbol = QStringLiteral("plus");
            entry.tint = Tint::green;
        }
        entries.append(entry);
    }
    const int selected = model_.folderIndex();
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
