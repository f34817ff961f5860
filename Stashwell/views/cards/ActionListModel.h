#pragma once
// The actions panel's entries as an item model: the filtered actions in the
// catalogue's order, with their section titles and the selection (the
// actions filter's index).
#include "palette/PaletteAction.h"
#include "views/cards/CardListModel.h"

namespace stashwell {

struct ActionListEntry {
    QString id;
    QString text;  // the action's title
    QString symbol;
    QString section;
    QStringList shortcut;
    bool isDestructive = false;
    bool operator==(const ActionListEntry&) const = default;
};

class ActionListModel : public CardListModel<ActionListEntry> {
    Q_OBJECT

public:
    enum Role {
        symbolRole = Qt::UserRole + 3,
        shortcutRole,
        destructiveRole,
        idRole,
    };

    // The actions the panel lists now (the filter's text applied).
    using Actions = std::function<QList<PaletteAction>()>;

    ActionListModel(Actions actions, const CardFilter& filter, QObject* parent = nullptr);

protected:
    QVariant contentData(const ActionListEntry& entry, int role) const override;
    QHash<int, QByteArray> contentRoleNames() const override;
};

}  // namespace stashwell
