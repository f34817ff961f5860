#include <gtest/gtest.h>

#include "views/recap/RecapBanner.h"
#include "views/recap/RecapRig.h"

namespace palettetest {
namespace {

struct RecapBannerTest : ::testing::Test, RecapRig {};

TEST_F(RecapBannerTest, TheBannerNamesTheTimeSavedAndTheTextsWorthSaving) {
    const struct {
        const char* name;
        int smartActions;  // 45 s each
        int suggestionUses;
        QString saved;
        QString worthSaving;
    } cases[] = {
        {"under a minute", 1, 5, "", "· 1 worth saving"},
        {"minutes and nothing to save", 8, 0, "· 6 min saved", ""},
        {"both", 8, 6, "· 6 min saved", "· 1 worth saving"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecapRig t;
        t.count(Event::smartAction, c.smartActions);
        if (c.suggestionUses) t.used("ssh deploy@build-02.internal", c.suggestionUses);
        RecapBanner banner(t.recap());
        t.f.show();
        ASSERT_TRUE(t.recap().bannerVisible());
        EXPECT_EQ(banner.savedText(), c.saved);
        EXPECT_EQ(banner.worthSavingText(), c.worthSaving);
        EXPECT_TRUE(t.texts(banner).contains("Your week"));
    }
}

TEST_F(RecapBannerTest, TheBannerOpensTheRecapOrPutsItOffUntilNextWeek) {
    count(Event::smartAction, 2);
    f.show();
    RecapBanner banner(recap());
    ASSERT_TRUE(recap().bannerVisible());
    EXPECT_EQ(banner.dismissButton()->accessibleName(), "Dismiss weekly recap");
    banner.openButton()->click();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::recap);
    EXPECT_FALSE(recap().bannerVisible());

    RecapRig other;
    other.count(Event::smartAction, 2);
    other.f.show();
    RecapBanner second(other.recap());
    ASSERT_TRUE(other.recap().bannerVisible());
    second.dismissButton()->click();
    EXPECT_FALSE(other.recap().bannerVisible());
    EXPECT_FALSE(other.f.model().overlay());
    EXPECT_EQ(other.f.defaults.stringValue("recap.lastWeekSeen"), "2026-12-14");
}

}  // namespace
}  // namespace palettetest
