#pragma once
// The actions panel's entries as an item model: the palette model's
// filtered actions in the catalogue's order, with their section titles and
// the selection (actionIndex). Follows the palette model by itself.
#include "palette/PaletteAction.h"
#include "views/palette/CardListModel.h"

namespace stashwell {

class PaletteModel;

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

    explicit ActionListModel(PaletteModel& model, QObject* parent = nullptr);

    // Reads the actions again; a changed list resets the model, changed
    // titles or selection only repaint.
    void refresh();

protected:
    QVariant contentData(const ActionListEntry& entry, int role) const override;
    QHash<int, QByteArray> contentRoleNames() const override;

private:
    PaletteModel& model_;
};

}  // namespace stashwell
