/*
 * Drives the save picker through a palette model and checks what it lists, how typing narrows the
 * list and what choosing a row does to the stored item. OpenPicker fills a history, shows the
 * palette, opens the picker for the selected item and builds the widget over the same model, so a
 * test can type into the field and read the outcome from the model or the history. rows() flattens
 * the list into plain Row values, which lets a whole list be compared in one expectation. The last
 * test asks the delegate for its colours and then looks at drawn pixels.
 */
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/Symbols.h"
#include "support/qt/PaletteFixture.h"
#include "views/cards/CardListView.h"
#include "views/cards/SavePicker.h"
#include "views/cards/SaveTargetDelegate.h"
#include "views/cards/SaveTargetListModel.h"
#include "views/kit/Theme.h"
#include "views/panel/PaletteCards.h"

using namespace palettetest;
using Trailing = SaveTargetListModel::Trailing;

namespace {

// One list row as the tests compare it. The header is filled only on the row that starts a
// section; the rows below it in the same section have an empty one.
struct Row {
    QString header;
    QString text;
    QString symbol;
    Trailing trailing;
    bool operator==(const Row&) const = default;
};

// GoogleTest prints a failed comparison through this operator. It has to stay in the namespace of
// Row, where argument-dependent lookup finds it. The trailing mark prints as its number.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << '[' << row.header.toStdString() << "|" << row.text.toStdString() << "|"
               << row.symbol.toStdString() << "|" << int(row.trailing) << ']';
}

// Reads the rows through the model's roles, in list order. A folder's item count is not part of
// Row, so a test that cares about it asks the model itself.
std::vector<Row> rows(const SavePicker& picker) {
    std::vector<Row> rows;
    const SaveTargetListModel& items = *picker.listModel();
    for (int row = 0; row < items.rowCount(); ++row) {
        const QModelIndex index = items.index(row);
        rows.push_back({index.data(CardListDelegate::headerRole).toString(), index.data().toString(),
                        index.data(SaveTargetListModel::symbolRole).toString(),
                        Trailing(index.data(SaveTargetListModel::trailingRole).toInt())});
    }
    return rows;
}

// The save picker open on the newest item.
struct OpenPicker {
    // The items go in first because openForSelection() works on the current selection, and the
    // widget is built last, over a picker state that is already open.
    explicit OpenPicker(const std::function<void(PaletteFixture&)>& fill) {
        fill(f);
        f.show();
        f.model().savePicker().openForSelection();
        picker.reset(PaletteCards::savePicker(f.model()));
        picker->show();
    }
    // Declared before the picker so that it is destroyed after it: the widget works on this
    // fixture's model.
    PaletteFixture f;
    std::unique_ptr<SavePicker> picker;
};

}  // namespace

TEST(SavePickerTest, ShowsTheKindsAndFoldersUnderTheirSections) {
    // The link is added last, so it is the item being saved and Links gets the suggested badge.
    // The text filed earlier is there to give Work its count of 1.
    OpenPicker p([](PaletteFixture& f) {
        const auto work = f.addFolder("Work");
        f.history().setFolder(f.addText("filed", 5).id, work.id);
        f.addText("https://example.org");
    });
    // Runs Qt's own consistency checks on the list model now and again whenever it signals a
    // change.
    QAbstractItemModelTester tester(p.picker->listModel());
    const std::vector<Row> expected{
        {"Saved", "Links", "link", Trailing::suggestedBadge},
        {"", "Emails", "envelope.fill", Trailing::nothing},
        {"", "Credentials", "key.fill", Trailing::lock},
        {"", "Snippets", "text.quote", Trailing::nothing},
        {"Folders", "Work", "folder.fill", Trailing::itemCount},
    };
    EXPECT_EQ(rows(*p.picker), expected);
    // Index 4 is Work, after the four kinds at 0 to 3.
    EXPECT_EQ(p.picker->listModel()->index(4).data(SaveTargetListModel::itemCountRole).toLongLong(), 1);
    EXPECT_EQ(p.picker->field()->placeholderText(), "Save to…");
    EXPECT_EQ(p.picker->focusWidget(), p.picker->field());
    EXPECT_EQ(p.picker->sizeHint().width(), 360);
    // Symbols are looked up by name at run time, so a misspelt one would still compile. The lock
    // is checked apart because it is a trailing mark and not a row's symbol.
    for (const Row& row : expected) EXPECT_TRUE(symbols::exists(row.symbol)) << row.symbol.toStdString();
    EXPECT_TRUE(symbols::exists("lock.fill"));
    EXPECT_TRUE(symbols::exists("plus"));
    EXPECT_TRUE(symbols::exists("star"));
}

TEST(SavePickerTest, TypingFiltersTheTargetsAndOffersANewFolder) {
    // Matching ignores case and looks inside words: "mail" finds Emails. The row that creates a
    // folder comes last and is left out when a folder of that name exists in any case, as "WORK"
    // shows for Work. The item is an email address, so the badge is on Emails and Links has none.
    const struct {
        const char* typed;
        std::vector<Row> rows;
    } cases[] = {
        {"lin",
         {{"Saved", "Links", "link", Trailing::nothing},
          {"Folders", "Linen", "folder.fill", Trailing::itemCount},
          {"", "Create folder “lin”", "plus", Trailing::nothing}}},
        {"WORK", {{"Folders", "Work", "folder.fill", Trailing::itemCount}}},
        {"  Trips  ", {{"Folders", "Create folder “Trips”", "plus", Trailing::nothing}}},
        {"cred",
         {{"Saved", "Credentials", "key.fill", Trailing::lock},
          {"Folders", "Create folder “cred”", "plus", Trailing::nothing}}},
        {"mail",
         {{"Saved", "Emails", "envelope.fill", Trailing::suggestedBadge},
          {"Folders", "Create folder “mail”", "plus", Trailing::nothing}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenPicker p([](PaletteFixture& f) {
            f.addFolder("Linen");
            f.addFolder("Work");
            f.addText("ann@example.org");
        });
        // Moves the choice off the first row, so that index 0 after typing shows that a new query
        // resets it.
        p.f.model().savePicker().filter().setIndex(1);
        QTest::keyClicks(p.picker->field(), c.typed);
        // The query keeps the spaces as typed. They are dropped only for the folder's name, as in
        // "  Trips  " giving “Trips”.
        EXPECT_EQ(p.f.model().savePicker().filter().query(), c.typed);
        EXPECT_EQ(p.f.model().savePicker().filter().index(), 0);
        EXPECT_EQ(rows(*p.picker), c.rows);
    }
}

TEST(SavePickerTest, AnImageOffersNoKindsAndWithoutFoldersAsksForAName) {
    // An image fits none of the kinds and there is no folder, so the list has no rows and the
    // label takes its place until a name is typed.
    OpenPicker p([](PaletteFixture& f) { f.addImage("img"); });
    EXPECT_TRUE(rows(*p.picker).empty());
    EXPECT_TRUE(p.picker->emptyLabel()->isVisible());
    EXPECT_FALSE(p.picker->list()->isVisible());
    EXPECT_EQ(p.picker->emptyLabel()->text(), "Type a name to create a folder");
    QTest::keyClicks(p.picker->field(), "Shots");
    EXPECT_EQ(rows(*p.picker),
              (std::vector<Row>{{"Folders", "Create folder “Shots”", "plus", Trailing::nothing}}));
    EXPECT_FALSE(p.picker->emptyLabel()->isVisible());
    EXPECT_TRUE(p.picker->list()->isVisible());
    // "Folders" heads the list: 2 pt above it.
    EXPECT_EQ(p.picker->list()->rowRect(0).top(), 6 + 2 + CardListDelegate::headerTextHeight() + 2 + 1);
}

// Return and a click both choose; the name typed reaches the new folder
// without its spaces.
TEST(SavePickerTest, ChoosingATargetFilesTheItem) {
    // The row matters for clicks only. With a name typed, the row that creates the folder is the
    // only one, at 0; with nothing typed, Work follows the four kinds, at 4.
    const struct {
        const char* name;
        const char* typed;
        bool click;
        int row;
        std::string folder;
        QString toast;
    } cases[] = {
        {"return on a new folder", "  Trips  ", false, 0, "Trips", "Saved to Trips"},
        {"click on a new folder", " Trips", true, 0, "Trips", "Saved to Trips"},
        {"click on a folder", "", true, 4, "Work", "Saved to Work"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPicker p([](PaletteFixture& f) {
            f.addFolder("Work");
            f.addText("some note");
        });
        // Both are read before the choice: the item is looked up by this id afterwards, and the
        // token has to grow by exactly one, which means the search field is asked to take the
        // focus once.
        const std::string itemID = p.f.model().search().selectedItem()->id;
        const qint64 focus = p.f.model().searchFocusToken();
        QTest::keyClicks(p.picker->field(), c.typed);
        // The click goes to the viewport because rowRect() is in the viewport's coordinates.
        if (c.click)
            QTest::mouseClick(p.picker->list()->viewport(), Qt::LeftButton, {},
                              p.picker->list()->rowRect(c.row).center());
        else
            QTest::keyClick(p.picker->field(), Qt::Key_Return);
        EXPECT_FALSE(p.f.model().overlay());
        EXPECT_EQ(p.f.model().status().toast(), c.toast);
        EXPECT_EQ(p.f.model().searchFocusToken(), focus + 1);
        const auto item = p.f.history().item(itemID);
        // Stops here on failure, since the lines below dereference both the item and its folder
        // id.
        ASSERT_TRUE(item && item->folderID);
        // The item holds only the folder's id, and a new folder's id is not known in advance, so
        // the name comes from the summaries. Without a match it stays empty and the comparison
        // fails.
        std::string folder;
        for (const auto& summary : p.f.history().folderSummaries())
            if (summary.folder.id == *item->folderID) folder = summary.folder.name;
        EXPECT_EQ(folder, c.folder);
    }
}

TEST(SavePickerTest, ArrowsStopAtTheEndsAndDoNotScroll) {
    OpenPicker p([](PaletteFixture& f) {
        // Twelve folders and the four kinds make 16 rows, more than the list's greatest height can
        // show.
        for (int i = 0; i < 12; ++i) f.addFolder("Folder " + std::to_string(i));
        f.addText("note");
    });
    const int last = p.picker->listModel()->rowCount() - 1;
    EXPECT_EQ(p.picker->list()->height(), SavePicker::maxListHeight);
    QTest::keyClick(p.picker->field(), Qt::Key_Up);
    EXPECT_EQ(p.f.model().savePicker().filter().index(), 0);
    // From row 0 it takes 15 presses to reach the last row, so 18 presses leave three that must
    // neither wrap around nor run past the end.
    for (int i = 0; i < last + 3; ++i) QTest::keyClick(p.picker->field(), Qt::Key_Down);
    EXPECT_EQ(p.f.model().savePicker().filter().index(), last);
    EXPECT_TRUE(p.picker->listModel()->index(last).data(CardListDelegate::selectedRole).toBool());
    EXPECT_EQ(p.picker->list()->verticalScrollBar()->value(), 0);
    QTest::keyClick(p.picker->field(), Qt::Key_Escape);
    EXPECT_FALSE(p.f.model().overlay());
}

TEST(SavePickerTest, RowsDrawTheirBadgeLockAndCountInTheirState) {
    const Theme& theme = Theme::light();
    const struct {
        bool selected;
        QColor badgeFill;
        QColor badgeText;
        QColor detail;
    } cases[] = {
        {true, QColor::fromRgbF(1, 1, 1, 0.22f), Qt::white, QColor::fromRgbF(1, 1, 1, 0.8f)},
        {false,
         [&] {
             // The badge of a row that is not selected is the accent colour at 15 % opacity; on a
             // selected row, which is itself filled with the accent, it turns to translucent
             // white.
             QColor accent = theme.accent();
             accent.setAlphaF(0.15f);
             return accent;
         }(),
         theme.accent(), theme.secondary()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveTargetDelegate::badgeFill(c.selected, theme), c.badgeFill);
        EXPECT_EQ(SaveTargetDelegate::badgeTextColor(c.selected, theme), c.badgeText);
        EXPECT_EQ(SaveTargetDelegate::detailColor(c.selected, theme), c.detail);
    }

    // A long folder name gives way to its count, which stays at the edge.
    OpenPicker p([](PaletteFixture& f) {
        // With an image there are no kinds, so this folder is row 0, and 120 wide letters cannot
        // fit in a picker 360 wide.
        f.addFolder(std::string(120, 'W'));
        f.addImage("img");
    });
    p.f.model().savePicker().filter().setIndex(0);
    const QRect row = p.picker->list()->rowRect(0);
    const QImage image = p.picker->list()->viewport()->grab().toImage();
    // The scan below relies on this: on any other background each pixel would differ from the
    // accent and pass for a drawn count.
    EXPECT_EQ(image.pixelColor(row.left() + 3, row.center().y()), theme.accent()) << "selected row";
    bool countDrawn = false;
    // Scans a strip 8 pixels wide that ends 8 pixels before the right edge: for a right edge at
    // 350, x runs from 334 to 341. One pixel that is not the accent is enough.
    for (int x = row.right() - 8 - 8; x < row.right() - 8; ++x)
        for (int y = row.top() + 8; y < row.bottom() - 8; ++y)
            countDrawn = countDrawn || image.pixelColor(x, y) != theme.accent();
    EXPECT_TRUE(countDrawn);
}
