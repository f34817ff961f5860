#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "support/qt/SettingsRig.h"
#include "views/settings/AboutSettings.h"

using namespace stashwell;
using palettetest::SettingsRig;

TEST(AboutSettingsTest, TheVersionLineShowsAnEnDashForWhatIsMissing) {
    EXPECT_EQ(AboutSettings::versionLine(QString("1.4"), QString("142")), "Version 1.4 (142)");
    EXPECT_EQ(AboutSettings::versionLine(QString("1.4"), std::nullopt), "Version 1.4 (–)");
    EXPECT_EQ(AboutSettings::versionLine(std::nullopt, std::nullopt), "Version – (–)");
}

TEST(AboutSettingsTest, OnlyABuildWithAnUpdaterOffersTheCheck) {
    SettingsRig f;
    {
        AboutSettings page(f.services());
        EXPECT_FALSE(page.checkButton());
        EXPECT_EQ(page.version()->text(), "Version 1.4.0 (142)");
    }
    f.updates = &f.palette.updates;
    {
        // Updates that come from the package manager: nothing to check here.
        f.palette.updates.canCheck = false;
        AboutSettings page(f.services());
        EXPECT_FALSE(page.checkButton());
        for (QLabel* label : page.findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains("package manager")) << label->text().toStdString();
        f.palette.updates.canCheck = true;
    }
    AboutSettings page(f.services());
    ASSERT_TRUE(page.checkButton());
    page.checkButton()->click();
    EXPECT_EQ(f.palette.updates.checks, 1);
}
