/*
 * Paints an action's symbol, title and key caps over the background that CardListDelegate has
 * already filled, and chooses that fill. The destructive flag is read from the model for both, so
 * fill and content colours agree. The caps take their width at the right end and the title is
 * elided into what remains.
 */
#include "views/cards/ActionRowDelegate.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/Symbols.h"
#include "views/cards/ActionListModel.h"
#include "views/kit/KeyHint.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

QFont symbolFont() { return Theme::font(12, QFont::Medium); }

}  // namespace

// Selection is tested first: a selected destructive row has a red fill, on which a red symbol
// would vanish.
QColor ActionRowDelegate::symbolColor(bool selected, bool destructive, const Theme& theme) {
    if (selected) return Qt::white;
    return destructive ? theme.red() : theme.secondary();
}

QColor ActionRowDelegate::titleColor(bool selected, bool destructive, const Theme& theme) {
    if (selected) return Qt::white;
    return destructive ? theme.red() : theme.primary();
}

QColor ActionRowDelegate::fill(bool destructive, const Theme& theme) {
    return destructive ? theme.red() : theme.accent();
}

// QRect::right() is one less than the true edge, hence the + 1. A row at x 6, 328 wide, starts its
// title at 6 + 10 + 18 + 9 = 43 and ends it at 334 - 10 = 324; caps 40 wide move that end to 275.
// A row too narrow for both gives width 0, not a negative one.
QRect ActionRowDelegate::titleRect(const QRect& row, const QStringList& shortcut) {
    const int left = row.left() + padding + symbolFrame + gap;
    int right = row.right() + 1 - padding;
    if (!shortcut.isEmpty()) right -= KeyHint::width(shortcut) + gap;
    return QRect(left, row.top(), qMax(0, right - left), row.height());
}

QColor ActionRowDelegate::selectedFill(const QModelIndex& index, const Theme& theme) const {
    return fill(index.data(ActionListModel::destructiveRole).toBool(), theme);
}

void ActionRowDelegate::paintRow(QPainter& painter, const QRect& row, const QModelIndex& index, bool selected,
                                 const Theme& theme) const {
    const bool destructive = index.data(ActionListModel::destructiveRole).toBool();
    const QStringList shortcut = index.data(ActionListModel::shortcutRole).toStringList();

    // The symbol at the size of a 12 pt glyph, centred in its frame.
    const int side = QFontMetrics(symbolFont()).ascent();
    const QRectF frame(row.left() + padding, row.top(), symbolFrame, row.height());
    const QRectF symbol(frame.center().x() - side / 2.0, frame.center().y() - side / 2.0, side, side);
    symbols::paint(painter, symbol, index.data(ActionListModel::symbolRole).toString(),
                   symbolColor(selected, destructive, theme));

    const QRect title = titleRect(row, shortcut);
    // Set before the elision below, which measures with the painter's current font.
    painter.setFont(Theme::font(13));
    painter.setPen(titleColor(selected, destructive, theme));
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                      title.width()));

    if (!shortcut.isEmpty()) {
        // Ends at the same padding as titleRect reckons with, which leaves the gap between title
        // and caps.
        const QRect keys(row.right() + 1 - padding - KeyHint::width(shortcut), row.top(),
                         KeyHint::width(shortcut), row.height());
        KeyHint::paint(painter, keys, shortcut, selected, theme, Qt::AlignRight | Qt::AlignVCenter);
    }
}

}  // namespace stashwell
