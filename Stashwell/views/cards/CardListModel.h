#pragma once
// The list inside a card (the actions, the save targets) as an item model:
// rows of entries in sections, each answering its text, the section title on
// a section's first row and whether it is the selection, the same way for
// every card. The entries come from a function that answers the current
// list, the selection from the card's filter; a card's own model turns what
// it lists into entries and answers the roles of its rows' content.
#include <QAbstractListModel>
#include <QList>

#include <functional>

#include "palette/CardFilter.h"
#include "views/cards/CardListChange.h"
#include "views/cards/CardListDelegate.h"

namespace stashwell {

// What the searchable card sees of its list, whatever its entries.
class CardListItems : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Reads the entries and the selection again: other rows or sections
    // reset the model, changed contents or selection only repaint.
    virtual void refresh() = 0;
};

// `Entry` has an `id`, a `section`, a `text` and equality.
template <typename Entry>
class CardListModel : public CardListItems {
public:
    using Entries = std::function<QList<Entry>()>;

    // Lists what `entries` answers, with the filter's index as the selection.
    CardListModel(Entries entries, const CardFilter& filter, QObject* parent = nullptr)
        : CardListItems(parent), read_(std::move(entries)), filter_(filter) {
        show(read_(), filter_.index());
    }

    void refresh() override { show(read_(), filter_.index()); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(entries_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
        const Entry& entry = entries_[index.row()];
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return entry.text;
        if (role == CardListDelegate::headerRole)
            return index.row() == 0 || entries_[index.row() - 1].section != entry.section ? entry.section
                                                                                          : QString();
        if (role == CardListDelegate::selectedRole) return index.row() == selected_;
        return contentData(entry, role);
    }

    QHash<int, QByteArray> roleNames() const override {
        QHash<int, QByteArray> names = QAbstractListModel::roleNames();
        names.insert(CardListDelegate::headerRole, "header");
        names.insert(CardListDelegate::selectedRole, "selected");
        names.insert(contentRoleNames());
        return names;
    }

protected:
    // The roles of a row's own content.
    virtual QVariant contentData(const Entry& entry, int role) const = 0;
    virtual QHash<int, QByteArray> contentRoleNames() const = 0;

private:
    void show(QList<Entry> entries, int selected) {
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

    Entries read_;
    const CardFilter& filter_;
    QList<Entry> entries_;
    int selected_ = -1;
};

}  // namespace stashwell
