#pragma once
// A card with a list the user narrows by typing (the actions panel, the save
// picker): a field row with its symbol, a hairline, the list of the card's
// entries, and a note in the list's place when nothing matches. The field
// stands above or below the list. A card built on it keeps the field and
// the list in step with the palette model and says what a click on a row
// does.
#include "views/palette/OverlayCard.h"

class QAbstractItemModel;
class QLabel;
class QLineEdit;

namespace stashwell {

class CardListDelegate;
class CardListView;

class SearchableCardList : public OverlayCard {
    Q_OBJECT

public:
    enum class FieldPlace { aboveList, belowList };
    struct Layout {
        int width = 0;
        int maxListHeight = 0;
        int fieldRowHeight = 0;
        FieldPlace fieldPlace = FieldPlace::aboveList;
        QString symbol;
        QString placeholder;
        QString fieldName;  // accessible names
        QString listName;
        QString emptyNote;
        int noteSpace = 0;
    };

    CardListView* list() const { return list_; }
    QLabel* emptyLabel() const { return empty_; }
    QLineEdit* field() const { return field_; }

protected:
    // The list shows the items through the delegate (both owned by the card).
    SearchableCardList(QAbstractItemModel* items, CardListDelegate* delegate, Layout layout,
                       QWidget* parent = nullptr);

    // Shows the query in the field (unless it holds it already), and the list,
    // or the note when the list has no rows.
    void showList(const QString& query);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    Layout layout_;
    QAbstractItemModel* items_;
    QLabel* symbol_;
    QLineEdit* field_;
    QWidget* separator_;
    CardListView* list_;
    QLabel* empty_;
};

}  // namespace stashwell
