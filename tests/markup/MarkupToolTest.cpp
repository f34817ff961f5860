#include "markup/MarkupTool.h"

#include <gtest/gtest.h>

#include "markup/Mark.h"

namespace stashwell {
namespace {

TEST(MarkupToolTest, KeyLettersPickToolsOnlyInLowerCase) {
    const struct {
        const char* typed;
        std::optional<MarkupTool> tool;
    } cases[] = {
        {"v", MarkupTool::select},    {"a", MarkupTool::arrow},  {"r", MarkupTool::box},
        {"t", MarkupTool::text},      {"n", MarkupTool::number}, {"b", MarkupTool::blur},
        {"h", MarkupTool::highlight}, {"c", MarkupTool::crop},   {"R", std::nullopt},
        {"", std::nullopt},           {"x", std::nullopt},       {"rr", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(markupToolForKeyLetter(QString::fromUtf8(c.typed)), c.tool) << c.typed;
    for (MarkupTool tool : allMarkupTools()) {
        EXPECT_EQ(markupToolKeyLetter(tool), markupToolKeyLetter(tool).toUpper());
        EXPECT_EQ(markupToolFromRawValue(markupToolRawValue(tool)), tool);
    }
    EXPECT_EQ(markupToolFromRawValue("Arrow"), std::nullopt);
    EXPECT_EQ(allMarkupTools().size(), 8);
}

TEST(MarkupToolTest, RawValuesOutsideTheirRangeGiveNone) {
    EXPECT_EQ(markupColorFromRawValue(0), MarkupColor::red);
    EXPECT_EQ(markupColorFromRawValue(5), MarkupColor::white);
    EXPECT_EQ(markupColorFromRawValue(6), std::nullopt);
    EXPECT_EQ(markupColorFromRawValue(-1), std::nullopt);
    EXPECT_EQ(markSizeFromRawValue(2), MarkSize::large);
    EXPECT_EQ(markSizeFromRawValue(3), std::nullopt);
    EXPECT_EQ(borderStyleFromRawValue(1), BorderStyle::dark);
    EXPECT_EQ(borderStyleFromRawValue(-1), std::nullopt);
}

TEST(MarkupToolTest, ColoursAreOpaqueAndYellowAndWhiteAreLight) {
    EXPECT_EQ(markupColorValue(MarkupColor::red), QColor::fromRgbF(1.0f, 0.23f, 0.19f));
    EXPECT_EQ(markupColorValue(MarkupColor::white), QColor(Qt::white));
    for (MarkupColor color : allMarkupColors()) {
        EXPECT_EQ(markupColorValue(color).alpha(), 255);
        EXPECT_EQ(markupColorIsLight(color), color == MarkupColor::yellow || color == MarkupColor::white);
    }
    EXPECT_EQ(borderStyleColor(BorderStyle::accent), QColor::fromRgbF(0.33f, 0.42f, 0.98f));
}

TEST(MarkupToolTest, MarksCompareByIdAndKind) {
    Mark a = Mark::box(QRectF(1, 2, 3, 4));
    a.id = "a";
    Mark b = a;
    EXPECT_EQ(a, b);
    b.id = "b";
    EXPECT_NE(a, b) << "marks that differ only in id";
    Mark blur = Mark::blur(QRectF(1, 2, 3, 4));
    blur.id = "a";
    EXPECT_NE(a, blur) << "a box and a blur over the same rectangle";
}

}  // namespace
}  // namespace stashwell
