#pragma once
// The save picker's targets as an item model: the saved kinds, the folders
// and the folder to create, in the order given, with their section titles
// ("Saved", "Folders") and the selection (the picker filter's index).
#include <QColor>

#include "MarrowdeckCore/History/SavedItem.h"
#include "palette/SaveTarget.h"
#include "views/cards/CardListModel.h"

namespace stashwell {

class Theme;

// What a save target's row shows.
struct SaveTargetEntry {
    // What a row shows after its text.
    enum class Trailing { nothing, suggestedBadge, suggestedBadgeAndLock, lock, itemCount };
    enum class Tint { blue, teal, yellow, indigo, green };

    QString id;
    QString section;
    QString text;
    QString symbol;
    Tint tint = Tint::blue;
    Trailing trailing = Trailing::nothing;
    qint64 itemCount = 0;
    bool operator==(const SaveTargetEntry&) const = default;
};

class SaveTargetListModel : public CardListModel<SaveTargetEntry> {
    Q_OBJECT

public:
    using Trailing = SaveTargetEntry::Trailing;
    using Tint = SaveTargetEntry::Tint;
    enum Role {
        symbolRole = Qt::UserRole + 3,
        tintRole,
        trailingRole,
        itemCountRole,
        idRole,
    };

    // The targets the picker offers now (the filter's text applied).
    using Targets = std::function<QList<SaveTarget>()>;

    SaveTargetListModel(Targets targets, const CardFilter& filter, QObject* parent = nullptr);

    // The symbol, tint and plural name of a saved kind, as every view that
    // shows a kind draws it.
    static QString symbol(marrowdeck::SavedKind kind);
    static Tint tint(marrowdeck::SavedKind kind);
    static QString pluralName(marrowdeck::SavedKind kind);
    static QColor color(Tint tint, const Theme& theme);

protected:
    QVariant contentData(const SaveTargetEntry& entry, int role) const override;
    QHash<int, QByteArray> contentRoleNames() const override;
};

}  // namespace stashwell
