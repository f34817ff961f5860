/*
 * Measures and paints the entries of a card's list. sizeHint gives an entry the height of its row,
 * its section title if it has one, and the space around them; paint works upwards from the entry's
 * bottom edge to the row and from there to the title. Both directions must add up the same
 * constants, or titles and rows drift apart.
 */
#include "views/cards/CardListDelegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "views/kit/Theme.h"

namespace stashwell {

CardListDelegate::CardListDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

QFont CardListDelegate::headerFont() { return Theme::captionBoldFont(); }

int CardListDelegate::headerTextHeight() { return QFontMetrics(headerFont()).height(); }

// With 30 pt rows and a title text 15 high, a first entry with a title is 6 + (2 + 15 + 2 + 1) +
// 30 = 56, a middle one without a title 1 + 30 = 31. A sole entry gets the inset at both ends.
int CardListDelegate::entryHeight(int row, int count, bool hasHeader) const {
    int height = row == 0 ? inset : spacing;
    if (hasHeader)
        height += (row == 0 ? firstHeaderTop : laterHeaderTop) + headerTextHeight() + headerBottom + spacing;
    height += rowHeight_;
    if (row == count - 1) height += inset;
    return height;
}

// Measured from the bottom, since the space above varies with the title. The 56 high entry at y 0,
// if not the last, has its row at 26 and its title at 8.
QRect CardListDelegate::rowRect(const QRect& entry, int row, int count) const {
    const int bottom = entry.bottom() + 1 - (row == count - 1 ? inset : 0);
    return QRect(entry.left() + inset, bottom - rowHeight_, entry.width() - 2 * inset, rowHeight_);
}

QRect CardListDelegate::headerRect(const QRect& entry, int row, int count) const {
    const QRect below = rowRect(entry, row, count);
    const int bottom = below.top() - spacing - headerBottom;
    return QRect(below.left() + headerPadding, bottom - headerTextHeight(), below.width() - 2 * headerPadding,
                 headerTextHeight());
}

QSize CardListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int count = index.model()->rowCount(index.parent());
    const bool hasHeader = !index.data(headerRole).toString().isEmpty();
    return {option.rect.width(), entryHeight(index.row(), count, hasHeader)};
}

void CardListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const Theme& theme = option.widget ? Theme::of(*option.widget) : Theme::light();
    const int count = index.model()->rowCount(index.parent());
    // Selection comes from the model, not from the view's option.state.
    const bool selected = index.data(selectedRole).toBool();
    // Keeps the font, pen and hints set here and in paintRow from leaking into the next entry.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QString header = index.data(headerRole).toString();
    if (!header.isEmpty()) {
        painter->setFont(headerFont());
        painter->setPen(theme.secondary());
        const QRect rect = headerRect(option.rect, index.row(), count);
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          painter->fontMetrics().elidedText(header, Qt::ElideRight, rect.width()));
    }
    const QRect row = rowRect(option.rect, index.row(), count);
    if (selected) {
        QPainterPath background;
        background.addRoundedRect(QRectF(row), cornerRadius, cornerRadius);
        painter->fillPath(background, selectedFill(index, theme));
    }
    paintRow(*painter, row, index, selected, theme);
    painter->restore();
}

QColor CardListDelegate::selectedFill(const QModelIndex&, const Theme& theme) const { return theme.accent(); }

}  // namespace stashwell
