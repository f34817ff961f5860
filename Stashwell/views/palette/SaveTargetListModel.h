#pragma once
// The save picker's targets as an item model: the saved kinds, the folders
// and the folder to create, in the palette model's order, with their
// section titles ("Saved", "Folders") and the selection (folderIndex).
// Follows the palette model by itself.
#include <QAbstractListModel>
#include <QColor>

#include "MarrowdeckCore/History/SavedItem.h"

namespace stashwell {

class PaletteModel;
class Theme;

class SaveTargetListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // What a row shows after its text.
    enum class Trailing { nothing, suggestedBadge, suggestedBadgeAndLock, lock, itemCount };
    enum class Tint { blue, teal, yellow, indigo, green };
    enum Role {
        symbolRole = Qt::UserRole + 3,
        tintRole,
        trailingRole,
        itemCountRole,
        idRole,
    };

    explicit SaveTargetListModel(PaletteModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Reads the targets again; a changed list resets the model, a moved
    // selection only repaints.
    void refresh();

    // The symbol, tint and plural name of a saved kind, as every view that
    // shows a kind draws it.
    static QString symbol(marrowdeck::SavedKind kind);
    static Tint tint(marrowdeck::SavedKind kind);
    static QString pluralName(marrowdeck::SavedKind kind);
    static QColor color(Tint tint, const Theme& theme);

private:
    struct Entry {
        QString id;
        QString section;
        QString text;
        QString symbol;
        Tint tint = Tint::blue;
        Trailing trailing = Trailing::nothing;
        qint64 itemCount = 0;
        bool operator==(const Entry&) const = default;
    };

    PaletteModel& model_;
    QList<Entry> entries_;
    int selected_ = -1;
};

}  // namespace stashwell
