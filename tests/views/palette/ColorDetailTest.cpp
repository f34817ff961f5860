#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"
#include "views/palette/ColorDetail.h"

using namespace palettetest;

TEST(ColorDetailTest, RowsReadHexRgbAndHslInThatOrder) {
    PaletteFixture f;
    const auto color = *marrowdeck::ColorValue::parseHex("#FA0");
    ColorDetail detail(f.model(), color);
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
        EXPECT_EQ(detail.findChild<QLabel*>("value" + row.label)->text(), row.value);
    }
    // Dividers between the rows, none below the last.
    EXPECT_EQ(detail.findChildren<QFrame*>("divider").size(), 2);
}

TEST(ColorDetailTest, CopyingARowSendsOnlyThatNotationWithoutRecordingIt) {
    PaletteFixture f;
    ColorDetail detail(f.model(), *marrowdeck::ColorValue::parseHex("#3A7BD5"));
    detail.copyButton("RGB")->click();
    ASSERT_EQ(f.commandNames(), QStringList({"copyText"}));
    const auto copy = std::get<command::CopyText>(f.commands[0]);
    EXPECT_EQ(copy.text, "rgb(58, 123, 213)");
    EXPECT_FALSE(copy.recordInHistory);
    EXPECT_FALSE(copy.concealed);
}
