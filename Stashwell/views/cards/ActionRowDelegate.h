#pragma once
// One action of the actions panel: its symbol, its title and its shortcut,
// 30 pt high; the selected row is white on the accent, or on red for a
// destructive action, which is otherwise red on clear.
#include "views/cards/CardListDelegate.h"

namespace stashwell {

class ActionRowDelegate : public CardListDelegate {
    Q_OBJECT

public:
    static constexpr int height = 30;
    static constexpr int padding = 10;
    static constexpr int symbolFrame = 18;
    static constexpr int gap = 9;

    explicit ActionRowDelegate(QObject* parent = nullptr) : CardListDelegate(height, parent) {}

    // The colours of a row's symbol and title.
    static QColor symbolColor(bool selected, bool destructive, const Theme& theme);
    static QColor titleColor(bool selected, bool destructive, const Theme& theme);
    static QColor fill(bool destructive, const Theme& theme);
    // Where the title goes on a row (up to the key caps, if any).
    static QRect titleRect(const QRect& row, const QStringList& shortcut);

protected:
    void paintRow(QPainter& painter, const QRect& row, const QModelIndex& index, bool selected,
                  const Theme& theme) const override;
    QColor selectedFill(const QModelIndex& index, const Theme& theme) const override;
};

}  // namespace stashwell
