/*
 * Runs one scenario over two cards, the actions panel and the save picker, to hold them to the
 * behaviour they share as searchable lists. Each factory builds its card over a filter, a row
 * count that the test can change later, and a key handler. The scenario types into the field, sets
 * the query from outside, clicks a row and then empties the source. The card keeps the rows it
 * last read, so a changed source shows up only after refresh().
 */
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "palette/CardFilter.h"
#include "support/qt/PaletteFixture.h"
#include "views/cards/ActionsPanel.h"
#include "views/cards/CardListView.h"
#include "views/cards/SavePicker.h"

using namespace palettetest;

namespace {

using marrowdeck::SavedKind;

// A searchable card built alone over a filter, a list and key handling.
using MakeCard =
    std::function<SearchableCardList*(CardFilter&, const std::function<int()>& size, const PaletteKeys&)>;

// The inner lambda keeps its own copy of the size function and calls it whenever the card asks for
// actions, so the test can change the count afterwards. With a size of 3, rows 0 and 1 fall in
// "Item" and row 2 in "Danger Zone". The list must still count three rows, so a section heading is
// not a row.
SearchableCardList* actionsPanel(CardFilter& filter, const std::function<int()>& size,
                                 const PaletteKeys& keys) {
    return new ActionsPanel(
        filter,
        [size] {
            QList<PaletteAction> actions;
            for (int i = 0; i < size(); ++i) {
                PaletteAction action;
                action.id = QString::number(i);
                action.title = "Action " + action.id;
                action.symbol = "doc.on.doc";
                action.section = i < 2 ? "Item" : "Danger Zone";
                actions.append(action);
            }
            return actions;
        },
        keys);
}

// With a size of 3 the targets are a quick link, a quick email and a new "Folder 2", so both kinds
// of target are in the list.
SearchableCardList* savePicker(CardFilter& filter, const std::function<int()>& size,
                               const PaletteKeys& keys) {
    return new SavePicker(
        filter,
        [size] {
            QList<SaveTarget> targets;
            for (int i = 0; i < size(); ++i)
                targets.append(
                    i < 2 ? SaveTarget(SaveTarget::Quick{i == 0 ? SavedKind::link : SavedKind::email})
                          : SaveTarget(SaveTarget::CreateFolder{"Folder " + QString::number(i)}));
            return targets;
        },
        keys);
}

}  // namespace

// Both cards are one searchable list: built without the palette, each draws
// its filter, passes its keys on first, and asks for the row clicked.
TEST(SearchableCardListTest, EachCardDrawsItsFilterAndAsksForAClickedRow) {
    const struct {
        const char* name;
        MakeCard make;
    } cases[] = {{"actions panel", actionsPanel}, {"save picker", savePicker}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardFilter filter;
        int size = 3;
        QStringList keysSeen;
        // Returning false reports the key as not handled, so it goes on to the field. That is why
        // the same letters turn up both in keysSeen and in the filter's query.
        const PaletteKeys keys = [&keysSeen](const PaletteKeyEvent& event) {
            keysSeen.append(event.chars);
            return false;
        };
        // The factories return a card without a parent, so the test owns it. The card refers to
        // the filter, the size and the key log, which are declared earlier and therefore outlive
        // it.
        std::unique_ptr<SearchableCardList> card(c.make(
            filter, [&size] { return size; }, keys));
        card->show();
        QSignalSpy chosen(card.get(), &SearchableCardList::entryChosen);
        CardListView& list = *card->list();
        ASSERT_EQ(list.model()->rowCount(), 3);
        EXPECT_TRUE(list.model()->index(0, 0).data(CardListDelegate::selectedRole).toBool());

        QTest::keyClicks(card->field(), "ab");
        EXPECT_EQ(keysSeen, QStringList({"a", "b"})) << "the palette's keys come first";
        EXPECT_EQ(filter.query(), "ab");
        // The link between field and filter runs both ways: typing has just changed the filter,
        // and now a change of the filter must reach the field.
        filter.setQuery("from elsewhere");
        EXPECT_EQ(card->field()->text(), "from elsewhere");

        // Item views take mouse events on their viewport, so the click is sent there. The target
        // is row 2, because row 0 is selected from the start and would not show that the selection
        // moved.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.rowRect(2).center());
        EXPECT_EQ(chosen.count(), 1);
        EXPECT_EQ(filter.index(), 2);
        EXPECT_TRUE(list.model()->index(2, 0).data(CardListDelegate::selectedRole).toBool());

        // What the list shows is read again when asked.
        size = 0;
        EXPECT_EQ(list.model()->rowCount(), 3);
        card->refresh();
        EXPECT_EQ(list.model()->rowCount(), 0);
        EXPECT_TRUE(card->emptyLabel()->isVisibleTo(card.get()));
    }
}
