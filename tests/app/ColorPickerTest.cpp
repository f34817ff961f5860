#include "app/ColorPicker.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeScreenGrabber.h"
#include "support/qt/LogCapture.h"
#include "views/color/ColorHUDView.h"
#include "views/color/ColorSamplerOverlay.h"

namespace stashwell {
namespace {

using marrowdeck::ColorValue;

struct ColorPickerTest : ::testing::Test {
    ColorPickerTest() {
        // A screen of one colour with one odd pixel.
        screens.screen.image.fill(QColor(0x33, 0x80, 0xff));
        screens.screen.image.setPixelColor(10, 12, QColor(1, 2, 3));
    }

    QList<ColorValue> pickedColors() const {
        QList<ColorValue> colors;
        for (const QList<QVariant>& arguments : picked) colors << arguments.at(0).value<ColorValue>();
        return colors;
    }

    FakeClock clock;
    FakeScreenGrabber screens;
    ColorPicker picker{screens, clock, std::make_unique<ColorHUD>(clock)};
    QSignalSpy picked{&picker, &ColorPicker::picked};
};

TEST(ColorPickerConversionTest, ComponentsAreRoundedHalfAwayFromZeroAndClamped) {
    const struct {
        double red, green, blue;
        ColorValue value;
        const char* hex;
    } cases[] = {
        {0.2, 0.5, 1.0, {51, 128, 255}, "#3380FF"},
        {1.0, 1.0, 1.0, {255, 255, 255}, "#FFFFFF"},
        {0.498, 0.0, 0.0, {127, 0, 0}, "#7F0000"},
        {-0.2, 1.3, 0.001, {0, 255, 0}, "#00FF00"},  // an extended-range colour
    };
    for (const auto& c : cases) {
        const ColorValue value = ColorPicker::colorValue(c.red, c.green, c.blue);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(value.hexString(), c.hex);
    }
}

TEST_F(ColorPickerTest, AClickPicksThePixelUnderThePointerAndShowsIt) {
    picker.pick();
    picker.pick();  // one sampler at a time
    EXPECT_EQ(screens.grabs, 1);
    ColorSamplerOverlay* sampler = picker.sampler();
    ASSERT_TRUE(sampler);
    EXPECT_TRUE(sampler->isVisible());
    EXPECT_EQ(sampler->geometry(), screens.screen.geometry);

    QTest::mouseClick(sampler, Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_TRUE(picked.isEmpty());  // taken on a later turn
    clock.advance(0);
    EXPECT_EQ(pickedColors(), QList<ColorValue>{ColorValue(1, 2, 3)});
    EXPECT_FALSE(picker.hasSampler());
    ASSERT_TRUE(picker.hud().view());
    EXPECT_EQ(picker.hud().view()->hexText(), "#010203");
    EXPECT_TRUE(picker.hud().panel()->isVisible());

    picker.pick();  // and the next pick opens a new sampler
    EXPECT_TRUE(picker.hasSampler());
    EXPECT_EQ(screens.grabs, 2);
}

TEST_F(ColorPickerTest, EscapeCancelsWithoutAColourOrDisplay) {
    picker.pick();
    ASSERT_TRUE(picker.sampler());
    QTest::mouseMove(picker.sampler(), QPoint(20, 20));
    QTest::mouseClick(picker.sampler(), Qt::RightButton, {}, QPoint(20, 20));  // only the main button picks
    QTest::keyClick(picker.sampler(), Qt::Key_Escape);
    clock.advance(0);
    EXPECT_FALSE(picker.hasSampler());
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(picker.hud().panel(), nullptr);
    picker.pick();
    EXPECT_TRUE(picker.hasSampler());
}

TEST_F(ColorPickerTest, OnAScaledScreenTheClickedPointMapsToItsDevicePixels) {
    screens.screen.image = QImage(128, 96, QImage::Format_RGB32);
    screens.screen.image.fill(Qt::white);
    screens.screen.image.setPixelColor(20, 24, QColor(200, 100, 50));
    screens.screen.geometry = QRect(0, 0, 64, 48);
    picker.pick();
    ASSERT_TRUE(picker.sampler());
    EXPECT_EQ(picker.sampler()->colorAt(QPoint(10, 12)), QColor(200, 100, 50));
    EXPECT_EQ(picker.sampler()->colorAt(QPoint(64, 0)), std::nullopt);
    QTest::mouseClick(picker.sampler(), Qt::LeftButton, {}, QPoint(10, 12));
    clock.advance(0);
    EXPECT_EQ(pickedColors(), QList<ColorValue>{ColorValue(200, 100, 50)});
}

TEST_F(ColorPickerTest, AScreenThatCannotBeReadOpensNoSampler) {
    testsupport::LogCapture log;
    screens.fails = true;
    picker.pick();
    EXPECT_FALSE(picker.hasSampler());
    EXPECT_EQ(
        log.count("[color] warning: couldn't read the screen to pick a color: the display gave no picture"),
        1);
}

}  // namespace
}  // namespace stashwell
