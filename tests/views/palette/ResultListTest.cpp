/*
 * Checks the palette's result list as a live widget: which rows it shows, how it answers
 * selection, typing, clicks, hovering and scrolling, and when the empty state takes its place. A
 * test usually fills the history, has the fixture build the list on first use, then drives the
 * search session or sends input events. It reads the outcome back from the rows model, the
 * geometry or the painted pixels. Signal spies and counters also catch a change that ends in the
 * right state but does more work than needed. The list borrows the fixture's model, so it has to
 * be destroyed before it.
 */
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/kit/Theme.h"
#include "views/list/EmptyStateView.h"
#include "views/list/ResultList.h"
#include "views/list/ResultListModel.h"
#include "views/list/ResultRowDelegate.h"
#include "views/panel/PaletteColumn.h"

namespace palettetest {
namespace {

using marrowdeck::SavedItem;
using marrowdeck::SavedKind;

// Keeps the list and a model tester on top of the palette model from the base. Members are
// destroyed in reverse order and before the base, so the tester goes first, then the list, then
// the model that both depend on. Keep list_ declared above tester_.
struct ListFixture : PaletteFixture {
    explicit ListFixture(int items = 0) {
        // The second argument falls as i grows, and the lower it is, the nearer the top the item
        // lands. With 3 items, item 0 gets 3 and item 2 gets 1, so row 0 is "item 2" and row 2 is
        // "item 0".
        for (int i = 0; i < items; ++i) addText("item " + std::to_string(i), items - i);
        show();
    }
    // Builds the list on the first call, so a test can add items or folders and choose a scope
    // before it and have the list start from them. Later calls return the same object, which keeps
    // references and spies valid.
    ResultList& list() {
        if (!list_) {
            list_.reset(PaletteColumn::makeResultList(model(), viewServices(), nullptr));
            // The tester checks the model again on its signals and ends the program at the first
            // broken rule, such as an insert announced with the wrong range. It therefore guards
            // the tests that call list() without any line of theirs.
            tester_ = std::make_unique<QAbstractItemModelTester>(
                &list_->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
            list_->resize(330, 400);
            list_->show();
            // Lays the rows out now rather than on a later turn of the event loop, because
            // centreOf() and the geometry tests read visualRect() straight away.
            list_->doItemsLayout();
        }
        return *list_;
    }
    QPoint centreOf(int row) { return list().visualRect(list().rows().index(row)).center(); }

    std::unique_ptr<ResultList> list_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

SavedItem saved(const std::string& id, SavedKind kind) {
    return SavedItem(id, kind, id, std::string("value ") + id, std::nullopt, {}, std::nullopt, 0);
}

// Only the pinned flag matters to the section test that uses this; the id serves as preview and
// text as well.
ClipboardItem historyItem(const std::string& id, bool pinned) {
    ClipboardItem item;
    item.id = id;
    item.preview = id;
    item.text = id;
    item.isPinned = pinned;
    return item;
}

TEST(ResultListTest, ShowsTheModelsRowsByTitle) {
    ListFixture f(3);
    ResultList& list = f.list();
    EXPECT_EQ(list.objectName(), "resultList");
    ASSERT_EQ(list.model()->rowCount(), 3);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), "item 2");
    EXPECT_EQ(list.model()->index(0, 0).data(ResultListModel::RowIDRole).toString(), f.rowIDs()[0]);
    EXPECT_EQ(list.model()->index(2, 0).data(Qt::AccessibleTextRole).toString(), "Text: item 0. just now");
    EXPECT_EQ(list.focusPolicy(), Qt::NoFocus) << "keys go to the model's handler";
    EXPECT_FALSE(list.emptyState().isVisible());
}

TEST(ResultListTest, AMovedSelectionRedrawsOnlyTheTwoRowsItConcerns) {
    ListFixture f(20);
    ResultList& list = f.list();
    QSignalSpy changed(&list.rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&list.rows(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list.rows(), &QAbstractItemModel::rowsRemoved);
    // The selection starts on row 0 and moves to row 1. The two rows touch, so a single
    // dataChanged with the range 0 to 1 covers both.
    f.press("down");
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_TRUE(list.rows().rowAt(1).isSelected);
    EXPECT_FALSE(list.rows().rowAt(0).isSelected);
    // The spy adds to its record until it is cleared, and the indexes below count from the next
    // change.
    changed.clear();
    // Rows 1 and 5 do not touch, and one range over both would redraw rows 2 to 4 for nothing. Two
    // signals of one row each are expected instead, the row that loses the selection first.
    f.model().search().select(f.rowIDs()[5]);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(changed[1][0].toModelIndex().row(), 5);
    EXPECT_EQ(changed[1][1].toModelIndex().row(), 5);
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_TRUE(removed.isEmpty());
}

TEST(ResultListTest, ATypedKeyIsOneReloadAndOneRowUpdate) {
    ListFixture f(30);
    ResultList& list = f.list();
    struct Key {
        QString query;
        int rowUpdates;  // 0 where the rows and the selection stay
    };
    // "i" and "it" occur in the text of all the items, so the rows stay and only the reload count
    // rises. "item 1" comes twice to show that going back to a query costs one row update, as
    // going forward does.
    for (const Key& key : {Key{"i", 0}, Key{"it", 0}, Key{"item 1", 1}, Key{"item 1x", 1}, Key{"item 1", 1},
                           Key{"item 2", 1}, Key{"", 1}}) {
        // Both counters keep running from query to query, so each step is measured against the
        // values just before it.
        const int reloads = f.model().search().reloadCount();
        const int rebuilds = list.rows().rebuildCount();
        f.model().search().setQuery(key.query);
        EXPECT_EQ(f.model().search().reloadCount(), reloads + 1) << key.query.toStdString();
        EXPECT_EQ(list.rows().rebuildCount(), rebuilds + key.rowUpdates) << key.query.toStdString();
        ASSERT_EQ(list.rows().rowCount(), f.model().search().rows().size());
        // The top row is the selected one after each query. A query that lists nothing leaves the
        // loop with nothing to check.
        for (int i = 0; i < list.rows().rowCount(); ++i)
            EXPECT_EQ(list.rows().rowAt(i).isSelected, i == 0) << key.query.toStdString() << " row " << i;
    }
}

TEST(ResultListTest, TheEmptyStateShowsOnlyWhenAChangeLeavesNoRows) {
    // A change that replaces every row removes them all before it inserts
    // the new ones: the empty state must not come and go in between.
    ListFixture f(5);
    ResultList& list = f.list();
    f.model().search().setQuery("item 3");
    ASSERT_EQ(list.rows().rowCount(), 1);
    // Created after the first query, so it counts only the changes that follow. It is not cleared
    // later: the total of 2 at the end is one change to empty and one back.
    QSignalSpy emptiness(&list.rows(), &ResultListModel::emptinessChanged);
    int shown = 0;
    // Counts Show events on the empty state. A check of isVisible() after the query would miss a
    // view that was shown and hidden again within it. Returning false lets the event go on to the
    // view.
    struct Watch : QObject {
        int* shown;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show) ++*shown;
            return false;
        }
    } watch;
    watch.shown = &shown;
    list.emptyState().installEventFilter(&watch);
    f.model().search().setQuery("item 4");  // one row for another
    EXPECT_EQ(emptiness.size(), 0);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(list.emptyState().isVisible());
    f.model().search().setQuery("nothing like it");
    EXPECT_EQ(emptiness.size(), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(list.emptyState().isVisible());
    f.model().search().setQuery("item");
    EXPECT_EQ(emptiness.size(), 2);
    EXPECT_FALSE(list.emptyState().isVisible());
}

// While the list is empty its rows' view is hidden; the empty state still
// fills the list at every size it is given, before it is shown and after.
TEST(ResultListTest, TheEmptyStateFillsTheListAtEverySize) {
    ListFixture f(0);
    ResultList& list = f.list();
    ASSERT_TRUE(list.emptyState().isVisible());
    EXPECT_EQ(list.emptyState().geometry(), list.rect());
    list.resize(330, 351);
    EXPECT_EQ(list.emptyState().geometry(), QRect(0, 0, 330, 351));

    // A second list over the same model, given its size before its first show() and not resized
    // again, so the empty state has to be in place from the showing alone.
    std::unique_ptr<ResultList> hidden(PaletteColumn::makeResultList(f.model(), f.viewServices(), nullptr));
    hidden->resize(330, 300);
    hidden->show();
    EXPECT_EQ(hidden->emptyState().geometry(), QRect(0, 0, 330, 300));
}

TEST(ResultListTest, ReloadsInsertAndRemoveRowsByIdentity) {
    ListFixture f(5);
    ResultList& list = f.list();
    QSignalSpy inserted(&list.rows(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list.rows(), &QAbstractItemModel::rowsRemoved);
    f.addText("newest");
    f.settle();
    ASSERT_EQ(inserted.size(), 1);
    // The arguments of rowsInserted are the parent, the first row and the last row, so this reads
    // as a single new row at the top, with the five others left in place.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 0);
    EXPECT_TRUE(removed.isEmpty());
    EXPECT_EQ(list.rows().rowCount(), 6);

    // Typing narrows the list to what matches; the tester checks every step.
    f.model().search().setQuery("item 3");
    EXPECT_EQ(list.rows().rowCount(), 1);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), "item 3");
    f.model().search().setQuery("nothing like it");
    EXPECT_EQ(list.rows().rowCount(), 0);
    EXPECT_TRUE(list.emptyState().isVisible());
    EXPECT_FALSE(list.viewport()->isVisible()) << "the empty state alone, no scroll view";
    f.model().search().setQuery("");
    EXPECT_EQ(list.rows().rowCount(), 6);
    EXPECT_FALSE(list.emptyState().isVisible());
    // A row's index and isLast depend on its neighbours, so they must be renewed even for rows
    // that are kept. Once "newest" is in, "item 4" has moved from index 0 to 1.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list.rows().rowAt(i).index, i);
    EXPECT_TRUE(list.rows().rowAt(5).isLast);
}

TEST(ResultListTest, AClickSelectsADoubleClickSelectsAndPastes) {
    ListFixture f(4);
    ResultList& list = f.list();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, f.centreOf(2));
    EXPECT_EQ(f.model().search().selectedID(), f.rowIDs()[2]);
    EXPECT_TRUE(f.commands.empty());
    // QTest presses and releases once before the double click itself, so row 3 is already selected
    // when the paste goes out.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, f.centreOf(3));
    EXPECT_EQ(f.model().search().selectedID(), f.rowIDs()[3]);
    ASSERT_EQ(f.commandNames(), QStringList({"paste"}));
    // The row ID of a history item is its id with "i-" in front, which ties the pasted item to the
    // row that was clicked.
    EXPECT_EQ("i-" + QString::fromStdString(std::get<command::Paste>(f.commands[0]).item.id), f.rowIDs()[3]);
    // Blank space below the rows does nothing.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(100, 390));
    // The four rows take 56 + 48 + 48 + 54 = 206 points, so y 390 in a list 400 high lies well
    // below them. The count and the selection are still those left by row 3.
    EXPECT_EQ(f.commands.size(), 1u);
    EXPECT_EQ(f.model().search().selectedID(), f.rowIDs()[3]);
}

TEST(ResultListTest, OnlyADoubleClickOnARowAsksForAPaste) {
    ListFixture f(2);
    ResultList& list = f.list();
    QSignalSpy pastes(&list, &ResultList::pasteRequested);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, f.centreOf(1));
    EXPECT_TRUE(pastes.isEmpty());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(100, 390));
    EXPECT_TRUE(pastes.isEmpty()) << "below the rows";
    // Row 1 is still selected from the single click, so finding row 0 selected afterwards proves
    // that the double click moved the selection as well as asking for the paste.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, f.centreOf(0));
    EXPECT_EQ(pastes.size(), 1);
    EXPECT_EQ(f.model().search().selectedID(), f.rowIDs()[0]) << "selected before the paste is asked for";
}

TEST(ResultListTest, ADoubleClickOnAFolderOpensIt) {
    ListFixture f;
    const auto folder = f.addFolder("Work");
    f.model().search().setScope(PaletteScope::folders);
    ResultList& list = f.list();
    ASSERT_EQ(list.rows().rowCount(), 1);
    // A folder is entered, not pasted. This one holds no items, so the list turns empty and the
    // empty state uses its wording for folders.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, f.centreOf(0));
    ASSERT_TRUE(f.model().search().openFolder());
    EXPECT_EQ(f.model().search().openFolder()->id, folder.id);
    EXPECT_TRUE(list.emptyState().isVisible());
    EXPECT_EQ(list.emptyState().title().text(), "This folder is empty");
}

TEST(ResultListTest, TheSelectedRowIsScrolledIntoViewByTheLeastMove) {
    ListFixture f(40);
    ResultList& list = f.list();
    QScrollBar& bar = *list.verticalScrollBar();
    EXPECT_EQ(bar.value(), 0);
    // Row i ends 56 + 48 × i points down the content. Five steps reach row 5, which ends at 296
    // and is in view without scrolling.
    for (int i = 0; i < 5; ++i) f.press("down");
    EXPECT_EQ(bar.value(), 0) << "a visible row does not move the list";
    f.model().search().select(f.rowIDs()[20]);
    // Row 20 ends at 56 + 48 × 20 = 1016, far below the visible part. The rectangle is read after
    // the scroll and is relative to the viewport, so it can be compared with the viewport's own
    // edges.
    const QRect shown = list.visualRect(list.rows().index(20));
    EXPECT_GT(bar.value(), 0);
    EXPECT_TRUE(list.viewport()->rect().contains(shown));
    EXPECT_NEAR(shown.bottom(), list.viewport()->rect().bottom(), 1) << "brought in at the bottom edge";
    const int scrolled = bar.value();
    // Row 19 lies directly above row 20 and is already in view, so the bar must not move; centring
    // the selected row would shift it.
    f.model().search().select(f.rowIDs()[19]);
    EXPECT_EQ(bar.value(), scrolled);
    f.model().search().select(QStringLiteral("i-no-such-row"));
    EXPECT_EQ(bar.value(), scrolled);
    // A new search selects the first row again, and the list follows it.
    f.model().search().setQuery("item");
    EXPECT_EQ(bar.value(), 0);
}

TEST(ResultListTest, ScrollingToTheEndListsTheSearchsRowsInTheirOrder) {
    // More items than the list holds, so the last page stops at its limit.
    ListFixture f(int(SearchSession::rowLimit) + 50);
    ResultList& list = f.list();
    for (const char* query : {"", "item 1"}) {
        f.model().search().setQuery(query);
        SCOPED_TRACE(query);
        EXPECT_EQ(list.rows().rowCount(), SearchSession::pageRows) << "a page, not every row";
        // Taken straight from the history with the full limit in one request, so a page that
        // skips, repeats or reorders rows shows up as a difference.
        QStringList expected;
        for (const auto& item :
             f.history().searchText(query, marrowdeck::SearchScope::all(), SearchSession::rowLimit))
            expected << PaletteRow::itemID(item.id);
        QScrollBar& bar = *list.verticalScrollBar();
        // Reaching the bottom makes the view fetch the next page, and the new layout gives the bar
        // a larger maximum for the next round. The cap of 100 turns a list that never finishes
        // into a failed check instead of a hang.
        for (int tries = 0; list.rows().canFetchMore({}) && tries < 100; ++tries) {
            bar.setValue(bar.maximum());
            QCoreApplication::processEvents();
            list.doItemsLayout();
        }
        EXPECT_FALSE(list.rows().canFetchMore({}));
        EXPECT_EQ(f.rowIDs(), expected);
        for (int i = 0; i < list.rows().rowCount(); ++i)
            EXPECT_EQ(list.model()->index(i, 0).data(ResultListModel::RowIDRole).toString(), expected[i]);
    }
    // A change of the history lists as many rows again, in the search's
    // order, so the list keeps its place.
    const qsizetype listed = f.rowIDs().size();
    f.addText("item 1 new");
    f.settle();
    EXPECT_GE(f.rowIDs().size(), listed);
    QStringList expected;
    for (const auto& item :
         f.history().searchText("item 1", marrowdeck::SearchScope::all(), f.rowIDs().size()))
        expected << PaletteRow::itemID(item.id);
    EXPECT_EQ(f.rowIDs(), expected);
    // Keys reach the rows past the page too.
    f.model().search().setQuery("");
    // The new query went back to the first page, yet this key must land on the last row within the
    // limit, so the remaining pages have to be listed first. Indexes start at 0, hence the limit
    // minus 1.
    f.press("ctrl+down");
    EXPECT_EQ(f.model().search().selectedIndex(), int(SearchSession::rowLimit) - 1);
}

TEST(ResultListTest, SectionHeadersInTheSavedScope) {
    const QList<PaletteRow> rows{historyItem("p1", true),
                                 historyItem("p2", true),
                                 saved("e1", SavedKind::email),
                                 saved("e2", SavedKind::email),
                                 saved("c1", SavedKind::credential),
                                 historyItem("u1", false),
                                 saved("c2", SavedKind::credential)};
    const std::optional<RowSection> none;
    const std::optional<RowSection> expected[] = {
        RowSection{"Pinned", "pin.fill"},      none, RowSection{"Emails", "envelope.fill"}, none,
        RowSection{"Credentials", "key.fill"}, none, RowSection{"Credentials", "key.fill"},
    };
    // A header stands where the group differs from that of the row above. e2 follows e1, so it has
    // none. u1 belongs to no group and has none either, but it parts c1 from c2, so c2 gets the
    // "Credentials" header again.
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(ResultRow::sectionAt(rows, i, true), expected[i]) << i;
        EXPECT_EQ(ResultRow::sectionAt(rows, i, false), none) << "no headers in other scopes";
    }
}

TEST(ResultListTest, RowsAre46PointsWithTwoBetweenAndAHeaderAboveTheFirstOfAGroup) {
    ListFixture f;
    f.addSaved(SavedKind::link, "https://example.org", "Docs");
    f.model().search().setScope(PaletteScope::saved);
    ResultList& list = f.list();
    ASSERT_EQ(list.rows().rowCount(), 1);
    const QModelIndex first = list.rows().index(0);
    const int caption = QFontMetrics(Theme::captionBoldFont()).height();
    EXPECT_EQ(list.model()->data(first, ResultListModel::SectionTitleRole).toString(), "Links");
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 330, 0);
    // A single row is both first and last, so it has 8 above and 8 below its 46 points. The header
    // adds 4 + caption + 4 + 2 in between. The caption height comes from the font, so the sum
    // holds whatever font is in use.
    EXPECT_EQ(list.delegate().sizeHint(option, first).height(), 8 + 4 + caption + 4 + 2 + 46 + 8);

    ListFixture plain(3);
    ResultList& other = plain.list();
    // The space between rows belongs to the upper one: 56 for the first, 48 for a middle row, and
    // 54 for the last, where the 8 below replaces the 2.
    EXPECT_EQ(other.delegate().sizeHint(option, other.rows().index(0)).height(), 8 + 46 + 2);
    EXPECT_EQ(other.delegate().sizeHint(option, other.rows().index(1)).height(), 46 + 2);
    EXPECT_EQ(other.delegate().sizeHint(option, other.rows().index(2)).height(), 46 + 8);
    EXPECT_EQ(other.visualRect(other.rows().index(1)).top(), 8 + 46 + 2);
}

// Sends the hover event straight to the viewport, so no real pointer is needed and the effect is
// there on return. Without a point it sends HoverLeave.
void hoverAt(ResultList& list, std::optional<QPoint> at) {
    const QPoint point = at.value_or(QPoint(-1, -1));
    QHoverEvent event(at ? QEvent::HoverMove : QEvent::HoverLeave, point, list.viewport()->mapToGlobal(point),
                      QPoint(-1, -1));
    QCoreApplication::sendEvent(list.viewport(), &event);
}

TEST(ResultListTest, HoveringASectionHeaderHighlightsNoRow) {
    ListFixture f;
    f.addSaved(SavedKind::link, "https://example.org", "Docs");
    f.addSaved(SavedKind::email, "ann@example.org", "Work");
    f.model().search().setScope(PaletteScope::saved);
    ResultList& list = f.list();
    ASSERT_EQ(list.rows().rowCount(), 2);
    ASSERT_TRUE(list.rows().rowAt(1).section);  // another kind: a header above it
    ASSERT_FALSE(list.rows().rowAt(1).isSelected);
    const QRect item = list.visualRect(list.rows().index(1));
    // The item's rectangle covers the header and the row together, while rowRect() gives the row
    // part alone. The header point lies halfway between the two tops: inside the item but outside
    // the row.
    const QRect row = ResultRowDelegate::rowRect(list.rows().rowAt(1), item);
    const QPoint header(row.center().x(), (item.top() + row.top()) / 2);
    const QPoint sample(row.left() + 3, row.center().y());
    // Repaints the list and reads one pixel near the row's left edge, where only the background
    // shows. Row 1 is checked to be unselected above, because the accent would cover the hover
    // colour.
    const auto pixel = [&] { return list.grab().toImage().pixelColor(sample); };
    const QColor plain = pixel();

    hoverAt(list, header);
    EXPECT_EQ(list.delegate().hoveredRow(), -1);
    EXPECT_EQ(pixel(), plain);
    hoverAt(list, row.center());
    EXPECT_EQ(list.delegate().hoveredRow(), 1);
    EXPECT_NE(pixel(), plain);
    hoverAt(list, header);  // back onto the header of the same item
    EXPECT_EQ(list.delegate().hoveredRow(), -1);
    EXPECT_EQ(pixel(), plain);
    hoverAt(list, row.center());
    hoverAt(list, std::nullopt);
    EXPECT_EQ(list.delegate().hoveredRow(), -1);
}

TEST(ResultListTest, ItemsInAFolderNameItOutsideTheFoldersScope) {
    ListFixture f;
    const auto item = f.addText("filed");
    const auto folder = f.addFolder("Work");
    f.history().setFolder(item.id, folder.id);
    // The constructor has already shown the palette with an empty history, so it is shown again
    // now that the item and its folder exist.
    f.show();
    ResultList& list = f.list();
    ASSERT_EQ(list.rows().rowCount(), 1);
    EXPECT_EQ(list.rows().rowAt(0).folderName, "Work");
    EXPECT_FALSE(list.rows().rowAt(0).inFoldersScope);
}

TEST(ResultListTest, RendersOffscreen) {
    ListFixture f(12);
    const QImage image = f.list().grab().toImage();
    EXPECT_EQ(image.size(), QSize(330, 400) * image.devicePixelRatio());
    const QRect first = f.list().visualRect(f.list().rows().index(0));
    // The first row is selected and starts 8 points in from the item's left edge, so 12 is 4
    // points inside its accent background.
    EXPECT_EQ(image.pixelColor(first.left() + 12, first.center().y()), Theme::of(f.list()).accent());
}

}  // namespace
}  // namespace palettetest
