/*
 * Paints a save target's row from the model's roles: a tile, the name, and then a badge, a lock or
 * a count as the trailing role says. The count is measured and drawn before the name, because it
 * decides how much width the name may use. Badge and lock follow the name instead, each placed
 * from where the previous piece ended. The colour functions take the selected state, so the pieces
 * change together.
 */
#include "views/cards/SaveTargetDelegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "platform/Symbols.h"
#include "views/cards/SaveTargetListModel.h"
#include "views/kit/SymbolTile.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

using Trailing = SaveTargetListModel::Trailing;

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// Draws the badge with its left edge at `x`; returns its right edge.
int paintBadge(QPainter& painter, int x, const QRect& row, bool selected, const Theme& theme) {
    const QFont font = Theme::font(10, QFont::DemiBold);
    const QFontMetrics metrics(font);
    const QString text = SaveTargetDelegate::badgeText();
    // QRect::center() rounds down, hence the + 1: a row 32 high from 0 has its centre at 15, and
    // 16 is the true middle. With a font height of 14 the badge is 18 high and starts at 7. The
    // extra 12 in width leaves 6 on either side of the text.
    const QRectF badge(x, row.center().y() + 1 - (metrics.height() + 4) / 2.0,
                       metrics.horizontalAdvance(text) + 12, metrics.height() + 4);
    QPainterPath capsule;
    // A radius of half the height gives fully round ends.
    capsule.addRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    painter.fillPath(capsule, SaveTargetDelegate::badgeFill(selected, theme));
    painter.setFont(font);
    painter.setPen(SaveTargetDelegate::badgeTextColor(selected, theme));
    painter.drawText(badge, Qt::AlignCenter, text);
    // Rounded up, so that what follows starts on a whole pixel clear of the badge.
    return qCeil(badge.right());
}

}  // namespace

QColor SaveTargetDelegate::badgeFill(bool selected, const Theme& theme) {
    if (selected) return white(0.22);
    QColor accent = theme.accent();
    accent.setAlphaF(0.15f);
    return accent;
}

QColor SaveTargetDelegate::badgeTextColor(bool selected, const Theme& theme) {
    return selected ? QColor(Qt::white) : theme.accent();
}

QColor SaveTargetDelegate::detailColor(bool selected, const Theme& theme) {
    return selected ? white(0.8) : theme.secondary();
}

void SaveTargetDelegate::paintRow(QPainter& painter, const QRect& row, const QModelIndex& index,
                                  bool selected, const Theme& theme) const {
    // The role carries the enum as an int. Absent data reads as 0, which is the first value, blue;
    // for the trailing role below it is `nothing`.
    const auto tint = SaveTargetListModel::Tint(index.data(SaveTargetListModel::tintRole).toInt());
    const QRectF tile(row.left() + padding, row.center().y() + 1 - tileSize / 2.0, tileSize, tileSize);
    SymbolTile::paint(painter, tile, index.data(SaveTargetListModel::symbolRole).toString(),
                      SaveTargetListModel::color(tint, theme), selected);

    const auto trailing = Trailing(index.data(SaveTargetListModel::trailingRole).toInt());
    const QFont textFont = Theme::font(13);
    const QFontMetrics metrics(textFont);
    // QRectF::right() is the left edge plus the width, with no pixel taken off: in a row starting
    // at 0 the tile spans 8 to 30 and the text starts at 39.
    const int textLeft = int(tile.right()) + gap;
    // QRect::right() is the last pixel inside, so 1 is added to get the edge. A row 344 wide from
    // 0 gives 336. A count 14 wide then takes 322 to 336, and the name has to end by 313.
    int textRight = row.right() + 1 - padding;
    QString count;
    if (trailing == Trailing::itemCount) {
        // The count stays whole at the trailing edge; the name gives way.
        count = QString::number(index.data(SaveTargetListModel::itemCountRole).toLongLong());
        const QFont countFont = Theme::captionFont();
        const int width = QFontMetrics(countFont).horizontalAdvance(count);
        painter.setFont(countFont);
        painter.setPen(detailColor(selected, theme));
        painter.drawText(QRect(textRight - width, row.top(), width, row.height()),
                         Qt::AlignRight | Qt::AlignVCenter, count);
        textRight -= width + gap;
    }
    // simplified() turns line breaks and runs of blanks into single spaces, so the name stays on
    // one line. qMax keeps the width from going negative in a very narrow row.
    const QString text = metrics.elidedText(index.data(Qt::DisplayRole).toString().simplified(),
                                            Qt::ElideRight, qMax(0, textRight - textLeft));
    const int textWidth = metrics.horizontalAdvance(text);
    painter.setFont(textFont);
    painter.setPen(selected ? QColor(Qt::white) : theme.primary());
    painter.drawText(QRect(textLeft, row.top(), textWidth + 1, row.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);

    // `x` moves along the row: a badge returns its right edge, so a lock after it keeps the same
    // gap as a lock directly after the name.
    int x = textLeft + textWidth + gap;
    if (trailing == Trailing::suggestedBadge || trailing == Trailing::suggestedBadgeAndLock)
        x = paintBadge(painter, x, row, selected, theme) + gap;
    if (trailing == Trailing::lock || trailing == Trailing::suggestedBadgeAndLock) {
        // The lock is as tall as the ascent of the badge's font size, which matches it to the
        // badge's text.
        const int side = QFontMetrics(Theme::font(10)).ascent();
        symbols::paint(painter, QRectF(x, row.center().y() + 1 - side / 2.0, side, side),
                       QStringLiteral("lock.fill"), detailColor(selected, theme));
    }
}

}  // namespace stashwell
