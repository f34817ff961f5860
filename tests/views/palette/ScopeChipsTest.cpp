/*
 * Checks that the row of scope chips and the search model it is built over stay in step. The tests
 * change one side, by clicking a chip or by calling a setter on the model, and read the other side
 * back. The calendar scope has a button of its own beside the segmented picker, so the picker must
 * report no selection while that scope is set. The last test covers geometry instead: what the row
 * does with width it does not need.
 */
#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/header/CalendarTabButton.h"
#include "views/header/ScopeChips.h"
#include "views/kit/SegmentedPicker.h"

namespace palettetest {
namespace {

QStringList segmentTitles(const SegmentedPicker& picker) {
    QStringList titles;
    for (int i = 0; i < picker.count(); ++i) titles.append(picker.segment(i)->text());
    return titles;
}

TEST(ScopeChipsTest, OneSegmentPerScopeButTheCalendarWhateverTheQuery) {
    PaletteFixture f;
    const QStringList expected{"All", "Screenshots", "Text", "Reminders", "Saved", "Images", "Folders"};
    ScopeChips chips(f.model().search());
    EXPECT_EQ(segmentTitles(chips.picker()), expected);
    f.model().search().setQuery("@chrome yesterday");
    f.model().search().setOpenFolder(f.addFolder("Work"));
    EXPECT_EQ(segmentTitles(chips.picker()), expected);
    EXPECT_EQ(chips.calendarButton().text(), "Calendar");
}

TEST(ScopeChipsTest, ChoosingASegmentSetsTheScopeAndTheSelectionFollowsIt) {
    PaletteFixture f;
    ScopeChips chips(f.model().search());
    chips.resize(chips.sizeHint());
    chips.show();
    for (int i = 0; i < chips.picker().count(); ++i) {
        QTest::mouseClick(chips.picker().segment(i), Qt::LeftButton);
        // The same index is used for the segment and for pickerScopes(), so that list has to stay
        // in the order of the segments.
        EXPECT_EQ(f.model().search().scope(), ScopeChips::pickerScopes().at(i));
        EXPECT_EQ(chips.picker().selectedIndex(), i);
        for (int j = 0; j < chips.picker().count(); ++j)
            EXPECT_EQ(chips.picker().segment(j)->isChecked(), i == j);
    }
}

TEST(ScopeChipsTest, TheCalendarChipLeavesNoSegmentSelected) {
    PaletteFixture f;
    ScopeChips chips(f.model().search());
    chips.resize(chips.sizeHint());
    chips.show();
    EXPECT_EQ(chips.picker().selectedIndex(), 0);
    EXPECT_FALSE(chips.calendarButton().isActive());
    QTest::mouseClick(&chips.calendarButton(), Qt::LeftButton);
    EXPECT_EQ(f.model().search().scope(), PaletteScope::calendar);
    EXPECT_EQ(chips.picker().selectedIndex(), std::nullopt);
    for (int j = 0; j < chips.picker().count(); ++j) EXPECT_FALSE(chips.picker().segment(j)->isChecked());
    EXPECT_TRUE(chips.calendarButton().isActive());
    EXPECT_TRUE(chips.calendarButton().isChecked());

    // The model's own scope change (a key) moves the selection too.
    f.model().search().setScope(PaletteScope::saved);
    // Counting from zero in the picker's order (All, Screenshots, Text, Reminders, Saved), Saved
    // is index 4.
    EXPECT_EQ(chips.picker().selectedIndex(), 4);
    EXPECT_FALSE(chips.calendarButton().isChecked());
}

TEST(ScopeChipsTest, ThePickerKeepsItsNaturalSizeAndTheRowsBlankAreaIsLeftToTheDragHandle) {
    PaletteFixture f;
    ScopeChips chips(f.model().search());
    chips.resize(700, 30);
    chips.show();
    EXPECT_EQ(chips.picker().width(), chips.picker().sizeHint().width());
    EXPECT_EQ(chips.picker().height(), SegmentedPicker::pickerHeight);
    // QRect::right() is the last pixel inside the rectangle, so one is added to reach the picker's
    // outer edge. The other 10 is the gap before the calendar button.
    EXPECT_EQ(chips.calendarButton().x(), chips.picker().geometry().right() + 1 + 10);
    // Nothing of the row takes a press right of the chips: it reaches the
    // drag handle that the palette puts behind the row.
    const QPoint blank(650, 15);
    EXPECT_EQ(chips.childAt(blank), nullptr);
}

}  // namespace
}  // namespace palettetest
