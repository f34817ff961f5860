/*
 * Checks which columns a table preview shows, what its cells contain and how wide and tall they
 * become. A table is a list of rows with the header first, and rows may be shorter than the
 * header. The preview picks its visible columns from the data and lays out one label per cell, so
 * the tests read the labels back through cell(row, column), where row 0 is the header. Tests that
 * measure positions show the preview and let events run first, because the layout has to settle.
 */
#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include "views/kit/Theme.h"
#include "views/transform/TablePreview.h"

using namespace stashwell;
using Table = TablePreview::Table;

namespace {

// The header names seven columns, but the data fills only the first three. Phone is filled by Bo
// alone, whose row also stops after three fields, so the one table covers empty as well as absent
// fields.
const Table contacts{
    {"Name", "Email", "Phone", "Company", "Title", "Address", "Notes"},
    {"Ann", "ann@example.org", "", "", "", "", ""},
    {"Bo", "", "+1 555 0100"},
    {"Cy", "cy@example.org", "", "", "", "", ""},
};

}  // namespace

// The first two columns are shown whenever they exist, even if empty; a later one needs a filled
// data cell. A header text does not count, so "Phone" is dropped when there are no data rows. In
// the four-column case C is empty and D holds "x", which gives 0, 1 and 3: the result holds
// indices into the table, with gaps.
TEST(TablePreviewTest, ShowsTheFirstTwoColumnsAndThoseARowFills) {
    const struct {
        const char* name;
        Table table;
        std::vector<int> columns;
    } cases[] = {
        {"seven columns, three filled", contacts, {0, 1, 2}},
        {"header only", {{"Name", "Email", "Phone"}}, {0, 1}},
        {"one column", {{"Name"}, {"Ann"}}, {0}},
        {"a filled last column", {{"A", "B", "C", "D"}, {"", "", "", "x"}}, {0, 1, 3}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(TablePreview::visibleColumns(c.table), c.columns) << c.name;
}

TEST(TablePreviewTest, ShortRowsGetEmptyCellsAndReviewRowsAreTinted) {
    // The review set counts data rows from zero. There are three of them, so 7 is out of range and
    // must have no effect.
    TablePreview preview(contacts, {0, 7});
    EXPECT_EQ(preview.rowCount(), 4);
    EXPECT_EQ(preview.columnCount(), 3);
    EXPECT_EQ(preview.cell(0, 2)->text(), "Phone");
    EXPECT_EQ(preview.cell(2, 2)->text(), "+1 555 0100");
    // A missing or empty field is a single space, so the row keeps its height.
    EXPECT_EQ(preview.cell(1, 2)->text(), " ");
    EXPECT_EQ(preview.cell(2, 1)->text(), " ");
    EXPECT_GE(preview.cell(1, 2)->sizeHint().height(), preview.cell(1, 0)->sizeHint().height());
    // Row 0 of the review set is the first data row, not the header.
    const QString review = "Needs review: some fields were guessed or left blank";
    EXPECT_EQ(preview.cell(0, 0)->toolTip(), "");
    EXPECT_EQ(preview.cell(1, 0)->toolTip(), review);
    EXPECT_EQ(preview.cell(1, 2)->toolTip(), review);
    EXPECT_EQ(preview.cell(2, 0)->toolTip(), "");
    // Rows run from 0 to 3 and shown columns from 0 to 2, so both calls are one past the end and
    // give null. "Company" exists in the table at index 3 but is not shown.
    EXPECT_FALSE(preview.cell(4, 0));
    EXPECT_FALSE(preview.cell(0, 3));
}

TEST(TablePreviewTest, CellsTakeTheAppearanceOfWhereThePreviewStands) {
    for (bool dark : {false, true}) {
        QWidget host;
        // The preview is handed no theme. It gets a parent whose window colour is that of the
        // light or the dark panel, and its text colours have to match that surface.
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Theme::forDark(dark).solidPanel());
        host.setPalette(palette);
        TablePreview preview(contacts, {}, &host);
        const Theme& theme = Theme::forDark(dark);
        EXPECT_EQ(preview.cell(0, 0)->palette().color(QPalette::WindowText), theme.secondary()) << dark;
        EXPECT_EQ(preview.cell(1, 0)->palette().color(QPalette::WindowText), theme.primary()) << dark;
    }
}

TEST(TablePreviewTest, CellsKeepBetweenTheirWidthsAndTwoLines) {
    // The 400 letters form one word with no space to wrap at, so the cell cannot simply break the
    // line. The text has to be cut and end in an ellipsis.
    const std::string longText(400, 'w');
    TablePreview preview({{"Name", "Notes"}, {"Ann", longText + " and more words to wrap"}}, {});
    QLabel* cell = preview.cell(1, 1);
    EXPECT_EQ(cell->minimumWidth(), TablePreview::minCellWidth);
    EXPECT_EQ(cell->maximumWidth(), TablePreview::maxCellWidth);
    EXPECT_TRUE(cell->text().endsWith("…"));
    EXPECT_LE(cell->heightForWidth(TablePreview::maxCellWidth),
              2 * cell->fontMetrics().lineSpacing() + 12 + 2);
    // Data cells stay in a normal weight while header cells are at least demibold, so the header
    // stands out by its weight too.
    EXPECT_TRUE(cell->font().bold() == false);
    EXPECT_GE(preview.cell(0, 0)->font().weight(), QFont::DemiBold);
    EXPECT_TRUE(preview.cell(1, 0)->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
}

TEST(TablePreviewTest, AColumnIsAsWideAsItsWidestTextWithinTheBounds) {
    const std::string notes =
        "Met at the analytical engine demonstration; follow up about the notes on Bernoulli numbers";
    // Notes and ID lie beyond the first two columns and show only because Ada's row fills them.
    // All four columns are therefore visible, and the column numbers used below match the table's.
    TablePreview preview({{"Name", "Email", "Notes", "ID"},
                          {"Ada Lovelace", "ada@example.org", notes, "7"},
                          {"Grace Hopper", "grace@example.org", "", ""},
                          {"Bo", "", "", ""}},
                         {});
    // Widths and positions are assigned by the layout, so the preview is sized and shown and its
    // pending events are run before anything is measured.
    preview.resize(736, 380);
    preview.show();
    QCoreApplication::processEvents();
    const auto oneLine = [](QLabel* cell) { return cell->fontMetrics().lineSpacing() + 12; };
    QLabel* ada = preview.cell(1, 0);
    const QFontMetrics metrics = ada->fontMetrics();
    // The column's width comes from the longest name in it plus 16, not from the header or from
    // "Bo". The check below allows up to three pixels more for rounding.
    const int widest =
        std::max(metrics.horizontalAdvance("Ada Lovelace"), metrics.horizontalAdvance("Grace Hopper")) + 16;
    // Short texts keep to one line in a column just wide enough for them.
    EXPECT_GE(ada->width(), widest);
    EXPECT_LE(ada->width(), widest + 3);
    EXPECT_LE(ada->heightForWidth(ada->width()), oneLine(ada) + 1);
    // Header and data cells share one width per column, or the headings would not line up with
    // their data.
    EXPECT_EQ(preview.cell(0, 0)->width(), ada->width());
    EXPECT_LE(preview.cell(2, 0)->heightForWidth(preview.cell(2, 0)->width()), oneLine(ada) + 1);
    EXPECT_LE(preview.cell(1, 1)->heightForWidth(preview.cell(1, 1)->width()),
              oneLine(preview.cell(1, 1)) + 1);
    EXPECT_LE(preview.cell(2, 0)->height(), oneLine(preview.cell(2, 0)) + 1);
    // A long text stops at the widest cell and wraps; a narrow one keeps the narrowest.
    EXPECT_EQ(preview.cell(1, 2)->width(), TablePreview::maxCellWidth);
    EXPECT_GT(preview.cell(1, 2)->heightForWidth(TablePreview::maxCellWidth),
              oneLine(preview.cell(1, 2)) + 1);
    EXPECT_EQ(preview.cell(1, 3)->width(), TablePreview::minCellWidth);
    // The columns stand side by side from the left padding on.
    EXPECT_EQ(ada->x(), 12);
    // The second column starts on the pixel right after the first, so there is no gap between
    // them.
    EXPECT_EQ(preview.cell(1, 1)->x(), ada->geometry().right() + 1);
}

TEST(TablePreviewTest, TheGridPaintsNothingOfItsOwnOverWhatItStandsOn) {
    TablePreview preview({{"Name", "Email"}, {"Ann", "ann@example.org"}}, {});
    ASSERT_TRUE(preview.widget());
    // Setting the grid into the scroll area turns its filling on; the grid
    // turns it off again, or it paints a square over the panel's rounded box.
    EXPECT_FALSE(preview.widget()->autoFillBackground());
    EXPECT_FALSE(preview.viewport()->autoFillBackground());
    // Replacing the table must not bring the filling back, so the check is repeated after
    // setTable().
    preview.setTable({{"Name"}, {"Bo"}}, {});
    EXPECT_FALSE(preview.widget()->autoFillBackground());
}

TEST(TablePreviewTest, AnEmptyTableShowsAnEmptyGrid) {
    // The review set names data row 0 although there is none. That must be harmless, and the empty
    // preview must still accept a real table afterwards.
    TablePreview preview({}, {0});
    EXPECT_EQ(preview.rowCount(), 0);
    EXPECT_EQ(preview.columnCount(), 0);
    preview.setTable({{"Name", "Email"}, {"Ann", "a@example.org"}}, {});
    EXPECT_EQ(preview.cell(1, 1)->text(), "a@example.org");
}
