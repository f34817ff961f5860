#include "views/color/ColorHUD.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWidget>

#include "platform/fake/FakeClock.h"
#include "views/color/ColorHUDView.h"
#include "views/kit/ColorSwatch.h"
#include "views/kit/Theme.h"

namespace stashwell {
namespace {

using Area = ColorHUD::ScreenArea;

TEST(ColorHUDTest, TheDisplaySitsBesideThePointerInsideTheUsableArea) {
    // Two screens side by side; the left one has a panel along its top.
    const Area left{QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1048)};
    const Area right{QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)};
    const struct {
        QPoint pointer;
        std::vector<Area> screens;
        std::optional<Area> main;
        QPoint origin;
    } cases[] = {
        {{500, 500}, {left, right}, left, {518, 514}},
        {{1919, 1079}, {left, right}, left, {1920 - 168 - 8, 1080 - 44 - 8}},  // bottom-right corner
        {{0, 0}, {left, right}, left, {18, 32 + 8}},                           // under the panel
        {{3190, 10}, {left, right}, left, {3200 - 168 - 8, 24}},               // the second screen
        {{5000, 5000},
         {left, right},
         left,
         {1920 - 168 - 8, 1080 - 44 - 8}},               // off every screen: the main one
        {{5000, 5000}, {}, std::nullopt, {5018, 5014}},  // no screen known: as it falls
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorHUD::origin(c.pointer, c.screens, c.main), c.origin) << c.pointer.x();
}

TEST(ColorHUDTest, ShowsTheColourAndFadesAfterTheLastPickWithoutTakingFocusOrClicks) {
    QWidget front;  // the application the user is in
    front.show();
    front.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front));

    FakeClock clock;
    ColorHUD hud(clock);
    EXPECT_EQ(hud.panel(), nullptr);
    hud.show(marrowdeck::ColorValue(0x33, 0x80, 0xff));
    QWidget* panel = hud.panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), ColorHUD::size);
    EXPECT_TRUE(panel->windowFlags().testFlags(Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                                               Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &front);

    ASSERT_TRUE(hud.view());
    EXPECT_EQ(hud.view()->hexText(), "#3380FF");
    EXPECT_EQ(hud.view()->captionText(), "Copied");
    EXPECT_EQ(hud.view()->accessibleName(), "Copied color #3380FF");
    // The hex text asks for the one monospaced font the views use.
    EXPECT_EQ(hud.view()->hexFont().families(), Theme::monospacedFont(13).families());
    EXPECT_EQ(hud.view()->hexFont().weight(), QFont::DemiBold);

    // A second pick a second later moves the display, shows the new colour
    // and starts the time again; the window is the same.
    clock.advance(1.0);
    hud.show(marrowdeck::ColorValue(0, 0, 0));
    EXPECT_EQ(hud.panel(), panel);
    EXPECT_EQ(hud.view()->hexText(), "#000000");
    clock.advance(1.59);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_DOUBLE_EQ(panel->windowOpacity(), 1.0);
    clock.advance(0.01 + 0.1);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_LT(panel->windowOpacity(), 1.0);  // fading
    clock.advance(0.15);
    EXPECT_FALSE(panel->isVisible());

    hud.show(marrowdeck::ColorValue(1, 1, 1));  // shown again fully
    EXPECT_TRUE(panel->isVisible());
    EXPECT_DOUBLE_EQ(panel->windowOpacity(), 1.0);
}

TEST(ColorHUDTest, TheSwatchIsARoundedSquareOfTheColourWithAFaintInnerBorder) {
    ColorSwatch swatch(marrowdeck::ColorValue(0x33, 0x80, 0xff), 24);
    EXPECT_EQ(swatch.size(), QSize(24, 24));
    EXPECT_DOUBLE_EQ(swatch.cornerRadius(), 5.28);
    const QImage drawn = swatch.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(12, 12), QColor(0x33, 0x80, 0xff));
    EXPECT_NE(drawn.pixelColor(12, 0), QColor(0x33, 0x80, 0xff));  // the border
    EXPECT_EQ(drawn.pixelColor(0, 0),
              swatch.palette().color(QPalette::Window));  // outside the rounded corner
}

}  // namespace
}  // namespace stashwell
