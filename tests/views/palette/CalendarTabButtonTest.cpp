/*
 * Clicks and repaints the calendar chip of the header against a search model from the fixture. The
 * chip and the model are tied both ways: a click sets the scope in the model, and a scope set in
 * the model checks and fills the chip. Colours are read from a grab of the widget.
 */
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/header/CalendarTabButton.h"
#include "views/kit/ReadableColor.h"
#include "views/kit/Theme.h"

namespace palettetest {
namespace {

TEST(CalendarTabButtonTest, SelectsTheCalendarScope) {
    PaletteFixture f;
    CalendarTabButton chip(f.model().search());
    chip.resize(chip.sizeHint());
    chip.show();
    EXPECT_EQ(chip.sizeHint().height(), 22);
    EXPECT_EQ(chip.toolTip(), "Your meetings from every Google account");
    EXPECT_EQ(chip.accessibleName(), "Calendar");
    EXPECT_FALSE(chip.isChecked());
    QTest::mouseClick(&chip, Qt::LeftButton);
    EXPECT_EQ(f.model().search().scope(), PaletteScope::calendar);
    EXPECT_TRUE(chip.isChecked());
    // A second click keeps the calendar.
    QTest::mouseClick(&chip, Qt::LeftButton);
    EXPECT_EQ(f.model().search().scope(), PaletteScope::calendar);
    EXPECT_TRUE(chip.isChecked());
}

TEST(CalendarTabButtonTest, IsFilledRedOnlyWhileActive) {
    PaletteFixture f;
    CalendarTabButton chip(f.model().search());
    chip.resize(chip.sizeHint());
    // Two pixels below the top edge at mid-width: away from the corners and above the words, so
    // the grab gives the fill there.
    const QPoint inside(chip.width() / 2, 2);
    // A red deep enough for the white words on it to read.
    const QColor red = Theme::light().redFill();
    EXPECT_GE(contrastRatio(Qt::white, red), 4.5);
    const QColor faint = chip.grab().toImage().pixelColor(inside);
    EXPECT_NE(faint.rgb(), red.rgb()) << "red at 0.12 over the background";
    // Even the faint state must be tinted: on a neutral grey, red and green would be equal.
    EXPECT_GT(faint.red(), faint.green());
    f.model().search().setScope(PaletteScope::calendar);
    EXPECT_EQ(chip.grab().toImage().pixelColor(inside).rgb(), red.rgb());
}

}  // namespace
}  // namespace palettetest
