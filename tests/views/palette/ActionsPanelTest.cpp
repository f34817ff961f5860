/*
 * Checks the actions panel of the palette: its list, search field, spacing, colours and the keys
 * that close it. The palette model holds the filtered actions, the selected index and the query,
 * and the panel shows them and sends typing, clicks and arrow keys back. Tests therefore act on
 * the widgets and read the model, or set the model and read the widgets. Sizes and pixels are
 * compared with sums worked out from the same title height the delegate uses.
 */
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/Symbols.h"
#include "support/qt/PaletteFixture.h"
#include "views/cards/ActionListModel.h"
#include "views/cards/ActionRowDelegate.h"
#include "views/cards/ActionsPanel.h"
#include "views/cards/CardListView.h"
#include "views/kit/KeyHint.h"
#include "views/kit/Theme.h"
#include "views/panel/PaletteCards.h"

using namespace palettetest;

namespace {

// Reads the ids through the list model's own role, so comparing them with the ids from the palette
// model shows whether the two agree in content and order.
QStringList rowIDs(const ActionsPanel& panel) {
    QStringList ids;
    const ActionListModel& items = *panel.listModel();
    for (int row = 0; row < items.rowCount(); ++row)
        ids.append(items.index(row).data(ActionListModel::idRole).toString());
    return ids;
}

QStringList actionIDs(PaletteModel& model) {
    QStringList ids;
    for (const PaletteAction& action : model.actionsCard().filtered()) ids.append(action.id);
    return ids;
}

// Gives -1 when the action is not offered, so a caller that might ask for a missing one has to
// check before using the row.
int rowOf(PaletteModel& model, const QString& id) { return int(actionIDs(model).indexOf(id)); }

// A palette with a colour text selected: more actions than the list shows.
struct OpenPanel {
    // The order matters: the text must be in the history before the palette shows so that it can
    // be selected, and the actions card must be open before the panel is built on it.
    OpenPanel() {
        item = f.addText("#FF8800");
        f.show();
        f.model().actionsCard().open();
        // The function returns a bare pointer with no parent given, so the smart pointer takes
        // ownership.
        panel.reset(PaletteCards::actionsPanel(f.model()));
        panel->show();
    }
    // Row rectangles are in viewport coordinates and move with scrolling. A row out of view has to
    // be scrolled in first, or the click would land outside the viewport.
    void click(int row) {
        QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {},
                          panel->list()->rowRect(row).center());
    }
    // Declared first so that it is destroyed last, after the panel that works on its model.
    PaletteFixture f;
    ClipboardItem item;
    std::unique_ptr<ActionsPanel> panel;
};

}  // namespace

TEST(ActionsPanelTest, ListsTheModelsActionsUnderTheirSections) {
    OpenPanel p;
    // Qt's tester watches the model for as long as it lives and reports breaches of the item model
    // rules, such as inconsistent row counts or indexes.
    QAbstractItemModelTester tester(p.panel->listModel());
    const QList<PaletteAction> actions = p.f.model().actionsCard().filtered();
    ASSERT_GT(actions.size(), 10);
    EXPECT_EQ(rowIDs(*p.panel), actionIDs(p.f.model()));
    QStringList sections;
    for (int row = 0; row < actions.size(); ++row) {
        const QModelIndex index = p.panel->listModel()->index(row);
        EXPECT_EQ(index.data(Qt::DisplayRole).toString(), actions[row].title);
        // A title where a section starts, also for a section that returns.
        const bool starts = row == 0 || actions[row - 1].section != actions[row].section;
        // The title belongs to the row that opens a section; the rows after it give an empty
        // string. Only the neighbouring row is compared, so sections running A, B, A produce three
        // titles.
        EXPECT_EQ(index.data(CardListDelegate::headerRole).toString(),
                  starts ? actions[row].section : QString());
        if (starts) sections.append(actions[row].section);
        EXPECT_EQ(index.data(CardListDelegate::selectedRole).toBool(), row == 0);
    }
    EXPECT_EQ(sections.first(), actions.first().section);
    EXPECT_EQ(sections.last(), "Danger Zone");
    // The search field has the focus from the start, so typing filters without a click.
    EXPECT_EQ(p.panel->focusWidget(), p.panel->searchField());
    EXPECT_EQ(p.panel->searchField()->placeholderText(), "Search actions…");
    EXPECT_EQ(p.panel->searchField()->accessibleName(), "Search actions");
}

TEST(ActionsPanelTest, SectionTitlesAndRowsKeepTheirSpacing) {
    ActionRowDelegate rows;
    const int title = CardListDelegate::headerTextHeight();
    // A row is 30 high with 1 above it. A title adds its own height and 2 below it, with 2 above
    // it in the first row and 1 + 8 in later ones. The list's inset of 6 is added above the first
    // row and below the last. With a title height of 14, the first row of three comes to 6 + 2 +
    // 14 + 2 + 1 + 30 = 55, and a titled middle row to 56.
    const struct {
        int row;
        int count;
        bool header;
        int height;
    } cases[] = {
        {0, 3, true, 6 + 2 + title + 2 + 1 + 30},     {1, 3, false, 1 + 30},
        {1, 3, true, 1 + 8 + title + 2 + 1 + 30},     {2, 3, false, 1 + 30 + 6},
        {0, 1, true, 6 + 2 + title + 2 + 1 + 30 + 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows.entryHeight(c.row, c.count, c.header), c.height) << c.row << c.header;

    OpenPanel p;
    const QRect first = p.panel->list()->rowRect(0);
    // The rectangle covers the row alone, so its top lies below the inset and the section title
    // that count towards the entry's height.
    EXPECT_EQ(first.top(), 6 + 2 + title + 2 + 1);
    EXPECT_EQ(first.left(), 6);
    EXPECT_EQ(first.height(), 30);
    // Qt's bottom() is the last pixel inside a rectangle. The first 1 steps past it and the second
    // is the gap between rows.
    EXPECT_EQ(p.panel->list()->rowRect(1).top(), first.bottom() + 1 + 1);
}

TEST(ActionsPanelTest, TheSearchFieldFiltersAndAQueryWithoutMatchesSaysSo) {
    // The upper-case query has to find actions as well, so matching ignores case.
    const struct {
        const char* typed;
        bool empty;
    } cases[] = {{"del", false}, {"COPY", false}, {"zzzz", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenPanel p;
        // Another row is selected first; otherwise the check that typing returns the selection to
        // 0 would pass without any reset.
        p.f.model().actionsCard().filter().setIndex(2);
        QTest::keyClicks(p.panel->searchField(), c.typed);
        EXPECT_EQ(p.f.model().actionsCard().filter().query(), c.typed);
        EXPECT_EQ(p.f.model().actionsCard().filter().index(), 0);
        EXPECT_EQ(rowIDs(*p.panel), actionIDs(p.f.model()));
        EXPECT_EQ(rowIDs(*p.panel).isEmpty(), c.empty);
        EXPECT_EQ(p.panel->emptyLabel()->isVisible(), c.empty);
        EXPECT_EQ(p.panel->list()->isVisible(), !c.empty);
        if (c.empty) {
            EXPECT_EQ(p.panel->emptyLabel()->text(), "No matching actions");
            // Return with an empty result must neither run an action nor close the panel.
            QTest::keyClick(p.panel->searchField(), Qt::Key_Return);
            EXPECT_EQ(p.f.model().overlay(), PaletteOverlay::actions) << "nothing to run: the panel stays";
            EXPECT_TRUE(p.f.commands.empty());
        }
    }
}

TEST(ActionsPanelTest, TheListIsAsTallAsItsRowsUpToItsLimit) {
    OpenPanel many;
    EXPECT_EQ(many.panel->list()->height(), ActionsPanel::maxListHeight);
    // The panel's height is the list, one pixel, and the search row. The list stops growing at its
    // limit and scrolls beyond it.
    EXPECT_EQ(many.panel->sizeHint().height(),
              ActionsPanel::maxListHeight + 1 + ActionsPanel::searchRowHeight);

    OpenPanel few;
    QTest::keyClicks(few.panel->searchField(), "pin");
    // The query must leave exactly one row, because the height below is that of a single entry
    // that is both first and last and so carries both insets.
    ASSERT_EQ(rowIDs(*few.panel), QStringList({"pin"}));
    const int title = CardListDelegate::headerTextHeight();
    EXPECT_EQ(few.panel->list()->sizeHint().height(), 6 + 2 + title + 2 + 1 + 30 + 6);
    EXPECT_EQ(few.panel->sizeHint().height(), few.panel->list()->sizeHint().height() + 1 + 38);
}

// The arrows stop at both ends, and a selection moved out of sight scrolls
// just far enough to show its row.
TEST(ActionsPanelTest, ArrowKeysMoveTheSelectionAndKeepItInView) {
    OpenPanel p;
    CardListView& list = *p.panel->list();
    QScrollBar& bar = *list.verticalScrollBar();
    EXPECT_EQ(bar.value(), 0);
    const int last = p.panel->listModel()->rowCount() - 1;
    // Already at the top, so Up must leave the index at 0 and not wrap round to the end.
    QTest::keyClick(p.panel->searchField(), Qt::Key_Up);
    EXPECT_EQ(p.f.model().actionsCard().filter().index(), 0);
    // Three presses more than needed: a selection that wrapped would end near the top and not on
    // the last row.
    for (int i = 0; i < last + 3; ++i) QTest::keyClick(p.panel->searchField(), Qt::Key_Down);
    EXPECT_EQ(p.f.model().actionsCard().filter().index(), last);
    EXPECT_TRUE(p.panel->listModel()->index(last).data(CardListDelegate::selectedRole).toBool());
    EXPECT_GT(bar.value(), 0);
    // The row's lower edge meets the viewport's edge exactly, so the inset of 6 below the last row
    // stays out of sight.
    EXPECT_EQ(list.rowRect(last).bottom() + 1, list.viewport()->height());

    const int bottom = bar.value();
    QTest::keyClick(p.panel->searchField(), Qt::Key_Up);
    EXPECT_EQ(bar.value(), bottom) << "a row in view scrolls nothing";
    for (int i = 0; i < last + 3; ++i) QTest::keyClick(p.panel->searchField(), Qt::Key_Up);
    EXPECT_EQ(p.f.model().actionsCard().filter().index(), 0);
    // Scrolling up stops as soon as the row itself is in view. The first section's title and inset
    // remain above the edge, which is why the top is 0 here and not the larger value of an
    // unscrolled list.
    EXPECT_EQ(list.rowRect(0).top(), 0);
}

TEST(ActionsPanelTest, ClickingARowRunsItsAction) {
    // Pinning finishes the job, so the overlay closes and the search field is asked to take the
    // focus once. Delete and rename put another overlay in the panel's place, and the focus token
    // stays as it was.
    const struct {
        const char* action;
        bool pinned;
        std::optional<PaletteOverlay::Kind> overlay;
        qint64 focusBumps;
    } cases[] = {
        {"pin", true, std::nullopt, 1},
        {"delete", false, PaletteOverlay::confirm, 0},
        {"rename", false, PaletteOverlay::renameItem, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        OpenPanel p;
        // The click has to act on the row under the pointer, not on the one selected before.
        p.f.model().actionsCard().filter().setIndex(3);  // another row is selected
        const int row = rowOf(p.f.model(), c.action);
        ASSERT_GE(row, 0);
        p.panel->list()->scrollRowIntoView(row);
        // Read just before the click, so the difference counts this click's focus requests alone.
        const qint64 focus = p.f.model().searchFocusToken();
        p.click(row);
        EXPECT_EQ(p.f.history().item(p.item.id)->isPinned, c.pinned);
        // Reduces the overlay to its kind, keeping "no overlay" as an empty value, so one
        // comparison covers both outcomes.
        EXPECT_EQ(p.f.model().overlay() ? std::optional(p.f.model().overlay()->kind()) : std::nullopt,
                  c.overlay);
        EXPECT_EQ(p.f.model().searchFocusToken(), focus + c.focusBumps);
    }
}

TEST(ActionsPanelTest, AClickOnASectionTitleRunsNothing) {
    OpenPanel p;
    const int title = CardListDelegate::headerTextHeight();
    const QRect first = p.panel->list()->rowRect(0);
    // Aims at the middle of the title by going up from the row: 1 for the gap, 2 below the title,
    // then half its height. With a title of 14 the row starts at 25 and the click falls at 15,
    // inside the title's span from 8 to 21.
    QTest::mouseClick(p.panel->list()->viewport(), Qt::LeftButton, {},
                      QPoint(first.center().x(), first.top() - 1 - 2 - title / 2));
    EXPECT_EQ(p.f.model().overlay(), PaletteOverlay::actions);
    EXPECT_TRUE(p.f.commands.empty());
}

TEST(ActionsPanelTest, ClosingKeys) {
    // Left closes the panel when the field is empty; with text in it the key belongs to the
    // cursor. Escape closes it in both cases and does not stop to clear the query first.
    const struct {
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {
        {"", Qt::Key_Escape, {}, true},
        {"co", Qt::Key_Escape, {}, true},
        {"", Qt::Key_K, Qt::ControlModifier, true},
        {"", Qt::Key_Left, {}, true},
        {"co", Qt::Key_Left, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.key));
        OpenPanel p;
        QTest::keyClicks(p.panel->searchField(), c.typed);
        const qint64 focus = p.f.model().searchFocusToken();
        QTest::keyClick(p.panel->searchField(), c.key, c.modifiers);
        EXPECT_EQ(!p.f.model().overlay(), c.closes);
        // Closing asks for the search focus once, and a key that leaves the panel open asks for
        // none.
        EXPECT_EQ(p.f.model().searchFocusToken(), focus + (c.closes ? 1 : 0));
        if (!c.closes) {
            // After typing "co" the cursor is at 2, so one step left puts it at 1.
            EXPECT_EQ(p.panel->searchField()->cursorPosition(), 1) << "the field moved its cursor";
        }
    }
}

TEST(ActionsPanelTest, RowColoursByState) {
    const Theme& theme = Theme::light();
    // Selection wins over the destructive state: on a filled row both symbol and title are white.
    // Without selection a destructive action is red throughout, and a plain one has a quieter
    // symbol than title.
    const struct {
        bool selected;
        bool destructive;
        QColor symbol;
        QColor title;
    } cases[] = {
        {true, true, Qt::white, Qt::white},
        {true, false, Qt::white, Qt::white},
        {false, true, theme.red(), theme.red()},
        {false, false, theme.secondary(), theme.primary()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActionRowDelegate::symbolColor(c.selected, c.destructive, theme), c.symbol);
        EXPECT_EQ(ActionRowDelegate::titleColor(c.selected, c.destructive, theme), c.title);
    }

    // Drawn: the selected row's fill at its leading edge, red for a
    // destructive action and the accent otherwise.
    const struct {
        const char* action;
        QColor fill;
    } fills[] = {{"delete", theme.red()}, {"copy", theme.accent()}};
    for (const auto& c : fills) {
        OpenPanel p;
        const int row = rowOf(p.f.model(), c.action);
        p.f.model().actionsCard().filter().setIndex(row);
        // Measured after the selection has moved, since a scroll that brings the row into view
        // would shift its rectangle.
        const QRect rect = p.panel->list()->rowRect(row);
        const QImage image = p.panel->list()->viewport()->grab().toImage();
        // Three pixels in from the left is taken as plain fill, clear of the symbol and text that
        // would change the colour.
        EXPECT_EQ(image.pixelColor(rect.left() + 3, rect.center().y()), c.fill) << c.action;
        EXPECT_NE(image.pixelColor(rect.left() + 3, rect.top() - 1), c.fill) << "nothing between rows";
    }
}

TEST(ActionsPanelTest, ShortcutsReadAsThisDesktopNamesThem) {
    // Parts are joined with a plus sign, except that two arrows in a row stand side by side:
    // "Ctrl", "←", "→" becomes "Ctrl+←→".
    const struct {
        QStringList shortcut;
        QString text;
    } cases[] = {
        {{"Ctrl", "C"}, "Ctrl+C"},
        {{"Ctrl", "Shift", "V"}, "Ctrl+Shift+V"},
        {{"Ctrl", "Backspace"}, "Ctrl+Backspace"},
        {{"↩"}, "↩"},
        {{"Ctrl", "←", "→"}, "Ctrl+←→"},
        {{"Ctrl"}, "Ctrl"},
    };
    for (const auto& c : cases) EXPECT_EQ(keyHintText(c.shortcut), c.text);
    // Without a shortcut the title may run to the row's trailing inset.
    const QRect row(6, 0, 328, 30);
    // The row spans x from 6 to 333, so with an inset of 10 the title's last pixel is 323. With a
    // shortcut the title has to end before 303, leaving room for the hint.
    EXPECT_EQ(ActionRowDelegate::titleRect(row, {}).right() + 1, row.right() + 1 - 10);
    EXPECT_LT(ActionRowDelegate::titleRect(row, {"Ctrl", "C"}).right(), row.right() - 10 - 20);
}

TEST(ActionsPanelTest, EveryActionsSymbolIsDrawn) {
    PaletteFixture f;
    f.show();
    QStringList missing;
    // Collects each missing symbol with its action's id and does not stop at the first, so one run
    // names them all.
    auto check = [&] {
        for (const PaletteAction& action : f.model().actionsCard().filtered())
            if (!symbols::exists(action.symbol)) missing.append(action.id + " " + action.symbol);
    };
    check();  // nothing selected
    // The items differ in kind because the actions offered depend on what is selected: a colour,
    // structured text, a link, addresses, repeated lines, an image, a folder and saved entries.
    f.addText("#FF8800");
    f.addText("{\"a\": [1, 2]}");
    f.addText("https://example.org/a?b=c");
    f.addText("Ann <ann@example.org>, Bob <bob@example.org>");
    f.addText("b\na\na");
    const auto image = f.addImage("img", std::string("words"));
    f.history().setPinned(image.id, true);
    f.addFolder("Work");
    f.addSaved(marrowdeck::SavedKind::credential, "", "Mail", std::string("ann"));
    f.addSaved(marrowdeck::SavedKind::link, "example.org");
    f.addSaved(marrowdeck::SavedKind::snippet, "Regards");
    // The scopes list different rows, so the walk has to visit all three to reach the folder and
    // the saved entries as well as the history.
    for (PaletteScope scope : {PaletteScope::all, PaletteScope::folders, PaletteScope::saved}) {
        f.model().search().setScope(scope);
        for (int row = 0; row < f.model().search().rows().size(); ++row) {
            // Taken as a copy, so it stays valid even if selecting changes the list of rows.
            const PaletteRow selected = f.model().search().rows()[row];
            f.model().search().select(selected.id());
            check();
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}
