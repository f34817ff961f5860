#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform/Symbols.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/BrandMark.h"
#include "views/kit/CardSurface.h"
#include "views/kit/KeyHint.h"
#include "views/kit/SymbolTile.h"
#include "views/kit/Theme.h"

namespace stashwell {
namespace {

TEST(KeyHintTest, ShowsAShortcutAsThisDesktopNamesItsKeys) {
    struct {
        QStringList keys;
        QString text;
    } cases[] = {
        {{"↩"}, "↩"},
        {{"Ctrl", "C"}, "Ctrl+C"},
        {{"Ctrl", "←", "→"}, "Ctrl+←→"},
        {{"Ctrl", "Shift", "S"}, "Ctrl+Shift+S"},
        {{"Alt", "Ctrl", "↩"}, "Alt+Ctrl+↩"},
        {{"Ctrl"}, "Ctrl"},
        {{"esc"}, "esc"},
    };
    for (const auto& c : cases) EXPECT_EQ(keyHintText(c.keys), c.text) << c.keys.join(' ').toStdString();
    EXPECT_EQ(tooltipWithShortcut("Save", {"Ctrl", "S"}), "Save (Ctrl+S)");
}

TEST(KeyHintTest, IsPaleTextOrNearlyWhiteOnTheAccent) {
    EXPECT_EQ(KeyHint::color(Theme::light(), false), Theme::light().tertiary());
    EXPECT_EQ(KeyHint::color(Theme::dark(), true), QColor::fromRgbF(1, 1, 1, 0.85f));
    KeyHint hint({"Ctrl", "C"});
    EXPECT_EQ(hint.text(), "Ctrl+C");
    EXPECT_EQ(hint.sizeHint().width(), KeyHint::width({"Ctrl", "C"}));
    EXPECT_DOUBLE_EQ(KeyHint::font().pointSizeF(), Theme::font(12).pointSizeF());
}

TEST(SymbolTileTest, GlyphAndCornersScaleWithTheTile) {
    EXPECT_NEAR(SymbolTile::glyphSide(28), 12.88, 1e-9);
    EXPECT_NEAR(SymbolTile::cornerRadius(28), 6.72, 1e-9);
    EXPECT_EQ(SymbolTile::fill(Qt::red, false), QColor(Qt::red));
    EXPECT_EQ(SymbolTile::fill(Qt::red, true), QColor::fromRgbF(1, 1, 1, 0.22f));
    EXPECT_EQ(SymbolTile::fill(Qt::blue, true), SymbolTile::fill(Qt::red, true));
    EXPECT_EQ(SymbolTile("gearshape", Qt::blue, 28).size(), QSize(28, 28));
}

TEST(SymbolTileTest, PaintsAWhiteSymbolOnItsTint) {
    QImage image(28, 28, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SymbolTile::paint(painter, QRectF(0, 0, 28, 28), "gearshape", QColor(0, 122, 255), false);
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corner";
    EXPECT_EQ(image.pixelColor(3, 14), QColor(0, 122, 255));
    // The glyph is antialiased: its strokes lighten the blue toward white.
    bool whitish = false;
    for (int y = 8; y < 20; ++y)
        for (int x = 8; x < 20; ++x) whitish = whitish || image.pixelColor(x, y).red() > 180;
    EXPECT_TRUE(whitish);
}

TEST(BrandMarkTest, FillsAFrameAQuarterLargerThanItsSize) {
    EXPECT_EQ(BrandMark(16).size(), QSize(20, 20));
    EXPECT_FALSE(symbols::applicationIcon().isNull());
    EXPECT_FALSE(symbols::applicationIcon().pixmap(20, 20).isNull());
}

TEST(CardSurfaceTest, IsTheWindowBackgroundWithAFaintBorderInside) {
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintCardSurface(painter, QRectF(0, 0, 100, 60), 16, Theme::light());
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corner";
    const QColor middle = image.pixelColor(50, 30);
    EXPECT_NEAR(middle.alphaF(), 0.94, 0.01);
    EXPECT_EQ(middle.red(), Theme::light().windowBackground().red());
    // The border darkens the edge a little.
    EXPECT_LT(image.pixelColor(50, 0).red(), middle.red());
}

TEST(AdaptiveButtonStyleTest, DrawsEveryKindOfLabelWithoutABezel) {
    QToolButton symbolOnly;
    symbolOnly.setIcon(symbols::icon("gearshape", Qt::black));
    applyAdaptiveButtonStyle(symbolOnly);
    EXPECT_TRUE(symbolOnly.autoRaise());
    EXPECT_EQ(symbolOnly.toolButtonStyle(), Qt::ToolButtonIconOnly);

    QToolButton both;
    both.setIcon(symbols::icon("gearshape", Qt::black));
    both.setText("Settings");
    applyAdaptiveButtonStyle(both);
    EXPECT_EQ(both.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    QPushButton text("Done");
    applyAdaptiveButtonStyle(text);
    EXPECT_TRUE(text.isFlat());
}

}  // namespace
}  // namespace stashwell
