#pragma once
// A card with a list the user narrows by typing (the actions panel, the save
// picker): a field row with its symbol, a hairline, the list of the card's
// entries, and a note in the list's place when nothing matches. The field
// stands above or below the list.
//
// The card draws its CardFilter: the field writes the filter's text, the
// list shows the filter's index as its selection, and a click on a row makes
// that row the index and asks for it (entryChosen). The palette's keys come
// first in the field (they move the index and choose). Whoever builds the
// card calls refresh() when what the list shows may have changed.
#include "views/kit/OverlayCard.h"
#include "views/kit/PaletteKeyForwarder.h"

class QLabel;
class QLineEdit;

namespace stashwell {

class CardFilter;
class CardListDelegate;
class CardListItems;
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
        // A moved selection scrolls its row into view.
        bool keepsSelectionInView = false;
    };

    CardListView* list() const { return list_; }
    QLabel* emptyLabel() const { return empty_; }
    QLineEdit* field() const { return field_; }

    // Reads the list again and shows it, or the note when it has no rows.
    void refresh();

signals:
    // The user clicked a row, which is now the filter's index.
    void entryChosen();

protected:
    // The list shows the items through the delegate (both owned by the card).
    SearchableCardList(CardFilter& filter, const PaletteKeys& keys, CardListItems* items,
                       CardListDelegate* delegate, Layout layout, QWidget* parent = nullptr);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Shows the filter's text in the field (unless it holds it already), and
    // the list, or the note when the list has no rows.
    void showList();
    void restyle();

    CardFilter& filter_;
    Layout layout_;
    CardListItems* items_;
    bool indexMoved_ = false;
    QLabel* symbol_;
    QLineEdit* field_;
    QWidget* separator_;
    CardListView* list_;
    QLabel* empty_;
};

}  // namespace stashwell
