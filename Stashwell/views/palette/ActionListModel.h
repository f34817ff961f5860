#pragma once
// The actions panel's entries as an item model: the palette model's
// filtered actions in the catalogue's order, with their section titles and
// the selection (actionIndex). Follows the palette model by itself.
#include <QAbstractListModel>

#include "palette/PaletteAction.h"

namespace stashwell {

class PaletteModel;

class ActionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        symbolRole = Qt::UserRole + 3,
        shortcutRole,
        destructiveRole,
        idRole,
    };

    explicit ActionListModel(PaletteModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Reads the actions again; a changed list resets the model, changed
    // titles or selection only repaint.
    void refresh();

private:
    struct Entry {
        QString id;
        QString title;
        QString symbol;
        QString section;
        QStringList shortcut;
        bool isDestructive = false;
        bool operator==(const Entry&) const = default;
    };

    PaletteModel& model_;
    QList<Entry> entries_;
    int selected_ = -1;
};

}  // namespace stashwell
