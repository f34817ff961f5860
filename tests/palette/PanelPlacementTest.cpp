/*
 * Checks the arithmetic that places the panel: choosing a screen, the default spot, and turning a
 * stored position into a frame and back. A position is kept as fractions of the free space, the
 * visible area less the panel's size, so that it carries over between screens of different sizes.
 * The expected numbers follow from a panel of 760 × 480, which leaves 680 × 395 free on the laptop
 * and 1800 × 960 on the wide screen. Results are clamped so that the panel stays within the
 * visible area wherever it fits.
 */
#include <gtest/gtest.h>

#include "palette/PanelPlacement.h"

using namespace stashwell::panelPlacement;

namespace {

// A 1440 × 900 laptop screen (a 25-point bar at the top) and a 2560 × 1440
// screen to its right.
const Screen laptop{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)};
const Screen wide{QRect(1440, 0, 2560, 1440), QRect(1440, 0, 2560, 1440)};

// The laptop is the primary screen here, by its index 0 in the list.
Screens both(QPoint pointer) { return {{laptop, wide}, 0, pointer}; }

}  // namespace

TEST(PanelPlacementTest, TheScreenUnderThePointer) {
    EXPECT_EQ(screenUnderPointer(both({2000, 100}))->frame, wide.frame);
    EXPECT_EQ(screenUnderPointer(both({100, 100}))->frame, laptop.frame);
    EXPECT_EQ(screenUnderPointer({{laptop, wide}, 1, {-50, -50}})->frame,
              wide.frame);  // off every screen: primary
    EXPECT_EQ(screenUnderPointer({{laptop, wide}, std::nullopt, {-50, -50}})->frame, laptop.frame);
    // A primary index beyond the list falls back to the first screen, as a missing one does; only
    // an empty list gives no screen.
    EXPECT_EQ(screenUnderPointer({{laptop}, 7, {-50, -50}})->frame, laptop.frame);
    EXPECT_FALSE(screenUnderPointer({{}, std::nullopt, {0, 0}}));
}

TEST(PanelPlacementTest, TheDefaultFrame) {
    const struct {
        QRect visible;
        QPoint origin;
    } cases[] = {
        {QRect(0, 0, 1440, 875), {340, 158}},   // 18 % of the height above, halves away from zero
        {QRect(0, 0, 1024, 600), {132, 108}},   // kept 12 above the bottom
        {QRect(0, 0, 1024, 520), {132, 28}},    // 24 at least... but the bottom margin wins
        {QRect(100, 50, 700, 400), {100, 50}},  // smaller than the panel: its top left corner
        {QRect(1440, 0, 2560, 1440), {2340, 259}},
    };
    // The first row in numbers: x is (1440 - 760) / 2 = 340, and 18 % of 875 is 157.5, rounded to
    // 158. In the second, 108 is both 18 % of 600 and 600 - 480 - 12.
    for (const auto& c : cases) {
        EXPECT_EQ(defaultPanelFrame(c.visible), QRect(c.origin, QSize(panelWidth, panelHeight)))
            << c.visible.x() << c.visible.width();
    }
}

TEST(PanelPlacementTest, RelativeOriginsStayWithinTheFreeSpace) {
    const QRect visible(0, 25, 1440, 875);
    // Only x is compared, since 395 / 2 is a whole-number division giving 197, which is not
    // exactly half of the free height.
    EXPECT_EQ(relativePanelOrigin({340, 25 + 395 / 2}, visible).x(), 0.5);
    EXPECT_EQ(relativePanelOrigin({2000, -300}, visible), QPointF(1, 0));
    EXPECT_EQ(relativePanelOrigin({-10, 2000}, visible), QPointF(0, 1));
    // An area smaller than the panel counts one point of free space.
    EXPECT_EQ(relativePanelOrigin({0, 0}, QRect(0, 0, 700, 400)), QPointF(0, 0));
}

TEST(PanelPlacementTest, TheFrameForAShow) {
    struct Case {
        const char* name;
        Stored stored;
        QPoint pointer;
        std::optional<QPoint> origin;
        std::optional<QString> stores;
        bool removesOld;
    };
    const Case cases[] = {
        {"nothing stored", {}, {100, 100}, QPoint(340, 183), std::nullopt, false},
        {"fractions follow the pointer",
         {"{1, 1}", std::nullopt},
         {2000, 100},
         QPoint(3240, 960),
         std::nullopt,
         false},
        {"fractions on the laptop",
         {"{0.5, 0}", std::nullopt},
         {100, 100},
         QPoint(340, 25),
         std::nullopt,
         false},
        {"fractions beyond 0…1",
         {"{2.5, -3}", std::nullopt},
         {100, 100},
         QPoint(680, 25),
         std::nullopt,
         false},
        {"fractions that are no numbers",
         {"{nan, inf}", std::nullopt},
         {100, 100},
         QPoint(0, 420),
         std::nullopt,
         false},
        {"unreadable text", {"somewhere", std::nullopt}, {100, 100}, QPoint(0, 25), std::nullopt, false},
        {"an old origin on a screen",
         {std::nullopt, "{1780, 100}"},
         {100, 100},
         QPoint(128, 66),
         "{0.188888888889, 0.104166666667}",
         true},
        {"an old origin off every screen",
         {std::nullopt, "{-5000, -5000}"},
         {100, 100},
         QPoint(340, 183),
         std::nullopt,
         true},
    };
    // The old origin shows the whole path. On the wide screen {1780, 100} is (1780 - 1440) / 1800
    // = 0.1889 across and 100 / 960 = 0.1042 down; applied to the laptop under the pointer, that
    // gives 0.1889 × 680 = 128 and 25 + 0.1042 × 395 = 66. Of the fractions that are no numbers,
    // nan counts as 0 and inf as 1. Unreadable text counts as {0, 0}, not as nothing stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShowPlacement placement = panelFrameForShow(c.stored, both(c.pointer));
        ASSERT_TRUE(placement.frame);
        EXPECT_EQ(placement.frame->topLeft(), *c.origin);
        EXPECT_EQ(placement.frame->size(), QSize(panelWidth, panelHeight));
        EXPECT_EQ(placement.storeRelativeOrigin, c.stores);
        EXPECT_EQ(placement.removeAbsoluteOrigin, c.removesOld);
        const QRect visible = screenUnderPointer(both(c.pointer))->visibleFrame;
        EXPECT_TRUE(visible.contains(*placement.frame)) << "off the visible area";
    }
}

TEST(PanelPlacementTest, WithoutAnyScreenThePanelStaysPut) {
    const Screens none{{}, std::nullopt, {0, 0}};
    for (const Stored& stored :
         {Stored{}, Stored{"{0.5, 0.5}", std::nullopt}, Stored{std::nullopt, "{10, 10}"}}) {
        const ShowPlacement placement = panelFrameForShow(stored, none);
        EXPECT_FALSE(placement.frame);
        EXPECT_FALSE(placement.storeRelativeOrigin);
    }
    EXPECT_FALSE(rememberedOrigin({10, 10}, none));
}

TEST(PanelPlacementTest, RememberingAMovedPanel) {
    // The centre decides the screen; a panel partly beyond the edge is kept
    // against it.
    EXPECT_EQ(rememberedOrigin({3700, 1200}, both({0, 0})), "{1, 1}");
    EXPECT_EQ(rememberedOrigin({1100, 0}, both({0, 0})), "{0, 0}");  // centre on the wide screen
    EXPECT_EQ(rememberedOrigin({-700, 25}, both({0, 0})),
              "{0, 0}");  // centre off-screen, touching the laptop
    // Neither the centre nor an edge touches a screen, so there is nothing to measure against and
    // nothing to remember.
    EXPECT_FALSE(rememberedOrigin({-5000, 25}, both({0, 0})));
}

TEST(PanelPlacementTest, PointTexts) {
    EXPECT_EQ(pointText({0.5, 0.25}), "{0.5, 0.25}");
    EXPECT_EQ(pointFromText("{0.5, 0.60253164556962}"), QPointF(0.5, 0.60253164556962));
    EXPECT_EQ(pointFromText("{-3, 1e2}"), QPointF(-3, 100));
    // Empty text reads as the origin rather than as a failure, so callers must tell a missing
    // value apart before parsing.
    EXPECT_EQ(pointFromText(""), QPointF(0, 0));
}
