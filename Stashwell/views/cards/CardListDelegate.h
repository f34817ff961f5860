#pragma once
// The rows of the lists inside the palette's cards (the actions panel, the
// save picker): each entry is a rounded row, filled when selected, with a
// section title above it where a new section starts. Rows sit 1 pt apart,
// section titles 2 pt above the first and 8 pt above later ones, and the
// whole list 6 pt inside the card. Subclasses paint what is on a row.
#include <QStyledItemDelegate>

namespace stashwell {

class Theme;

class CardListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The item model's data the delegate reads.
    enum Role {
        // The section title shown above the entry; empty when the entry
        // continues the section before it.
        headerRole = Qt::UserRole + 1,
        // Whether the entry is the model's selection.
        selectedRole,
        // The roles of the row's own content follow.
        firstContentRole,
    };

    static constexpr int inset = 6;
    static constexpr int spacing = 1;
    static constexpr int headerPadding = 10;
    static constexpr int firstHeaderTop = 2;
    static constexpr int laterHeaderTop = 8;
    static constexpr int headerBottom = 2;
    static constexpr double cornerRadius = 8;

    CardListDelegate(int rowHeight, QObject* parent = nullptr);

    int rowHeight() const { return rowHeight_; }
    // The height of an entry of a list of `count` (row, header and the
    // space around them that the entry owns).
    int entryHeight(int row, int count, bool hasHeader) const;
    // Where an entry's row and its section title lie within the entry's rect.
    QRect rowRect(const QRect& entry, int row, int count) const;
    QRect headerRect(const QRect& entry, int row, int count) const;

    static QFont headerFont();
    static int headerTextHeight();

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    // Paints the row's content over its background; `selected` rows are on
    // the fill colour that selectedFill gives.
    virtual void paintRow(QPainter& painter, const QRect& row, const QModelIndex& index, bool selected,
                          const Theme& theme) const = 0;
    virtual QColor selectedFill(const QModelIndex& index, const Theme& theme) const;

private:
    int rowHeight_;
};

}  // namespace stashwell
