#pragma once
// One target of the save picker, 32 pt high: a symbol tile, the name, and
// after it the "Suggested" badge and the credential's lock, or the folder's
// item count at the trailing edge.
#include "views/cards/CardListDelegate.h"

namespace stashwell {

class SaveTargetDelegate : public CardListDelegate {
    Q_OBJECT

public:
    static constexpr int height = 32;
    static constexpr int padding = 8;
    static constexpr int gap = 9;
    static constexpr int tileSize = 22;

    explicit SaveTargetDelegate(QObject* parent = nullptr) : CardListDelegate(height, parent) {}

    static QString badgeText() { return QStringLiteral("Suggested"); }
    static QColor badgeFill(bool selected, const Theme& theme);
    static QColor badgeTextColor(bool selected, const Theme& theme);
    // The lock's and the item count's colour.
    static QColor detailColor(bool selected, const Theme& theme);

protected:
    void paintRow(QPainter& painter, const QRect& row, const QModelIndex& index, bool selected,
                  const Theme& theme) const override;
};

}  // namespace stashwell
