/*
 * Checks the detail of a colour: which notations it lists and what its copy buttons send. A click
 * travels from the button through ColorDetail's copyRequested signal and the host to the model,
 * and ends as a CopyText command in the fixture's list.
 */
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/detail/ColorDetail.h"
#include "views/detail/ItemDetail.h"
#include "views/panel/PaletteItemDetailHost.h"

using namespace palettetest;

TEST(ColorDetailTest, RowsReadHexRgbAndHslInThatOrder) {
    PaletteFixture f;
    // Each short digit is doubled: F gives FF (255), A gives AA (170) and 0 gives 00, hence the
    // values expected below.
    const auto color = *marrowdeck::ColorValue::parseHex("#FA0");
    ColorDetail detail(color);
    const auto rows = ColorDetail::rows(color);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].label, "HEX");
    EXPECT_EQ(rows[0].value, "#FFAA00");  // the parsed colour, not the item's text
    EXPECT_EQ(rows[1].label, "RGB");
    EXPECT_EQ(rows[1].value, "rgb(255, 170, 0)");
    EXPECT_EQ(rows[2].label, "HSL");
    for (const auto& row : rows) {
        ASSERT_TRUE(detail.copyButton(row.label));
        EXPECT_EQ(detail.copyButton(row.label)->accessibleName(), "Copy " + row.label);
        // The value label is looked up by its object name, "value" plus the row's label, as in
        // "valueHEX", so that name must follow the label.
        EXPECT_EQ(detail.findChild<QLabel*>("value" + row.label)->text(), row.value);
    }
    // Dividers between the rows, none below the last.
    EXPECT_EQ(detail.findChildren<QFrame*>("divider").size(), 2);
}

TEST(ColorDetailTest, CopyingARowSendsOnlyThatNotationWithoutRecordingIt) {
    PaletteFixture f;
    // A colour item's detail, which hands the copy to the palette.
    const auto item = f.addText("#3A7BD5");
    PaletteItemDetailHost host(f.model());
    ItemDetail itemDetail(host, f.model().search(), f.model().sensitiveBlur(), f.viewServices(), item,
                          f.model().search().itemInfo(item), true);
    ASSERT_TRUE(itemDetail.colorDetail());
    ColorDetail& detail = *itemDetail.colorDetail();
    QSignalSpy copies(&detail, &ColorDetail::copyRequested);
    detail.copyButton("RGB")->click();
    ASSERT_EQ(copies.size(), 1);
    // Hex pairs in decimal: 3A is 58, 7B is 123 and D5 is 213.
    EXPECT_EQ(copies[0][0].toString(), "rgb(58, 123, 213)");
    ASSERT_EQ(f.commandNames(), QStringList({"copyText"}));
    const auto copy = std::get<command::CopyText>(f.commands[0]);
    EXPECT_EQ(copy.text, "rgb(58, 123, 213)");
    // The colour is already an item of the history, so copying one of its notations must not add
    // another.
    EXPECT_FALSE(copy.recordInHistory);
    EXPECT_FALSE(copy.concealed);
}
