#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "support/qt/SettingsRig.h"
#include "views/settings/ScreenshotSettingsPage.h"

using namespace stashwell;
using palettetest::SettingsRig;

TEST(ScreenshotSettingsPageTest, TogglesAreInactiveWhileTheirSwitchIsOffAndKeepTheirValues) {
    SettingsRig f;
    f.palette.prefs.set(pref::trashScreenshotsAfterImport, true);
    ScreenshotSettingsPage page(f.services());
    QCheckBox* trash = page.toggle("trashScreenshotsAfterImport");
    ASSERT_TRUE(trash);
    EXPECT_FALSE(trash->isEnabled());
    EXPECT_TRUE(trash->isChecked());
    page.toggle("screenshotImportEnabled")->click();
    EXPECT_TRUE(trash->isEnabled());
    EXPECT_TRUE(trash->isChecked());
    EXPECT_TRUE(page.markupWindow()->isEnabled());
    page.toggle("markupAfterScreenshot")->click();
    EXPECT_FALSE(page.markupWindow()->isEnabled());
    page.toggle("downloadImportEnabled")->click();
    EXPECT_FALSE(page.toggle("copyDownloadsToClipboard")->isEnabled());
}

TEST(ScreenshotSettingsPageTest, TheHomeFolderIsRefusedAndAScreenshotFolderIsTaken) {
    SettingsRig f;
    const QString home = f.homeFolder;
    QDir().mkpath(home + "/Pictures/Screenshots");
    ScreenshotSettingsPage page(f.services());
    f.dialogs.folderAnswer = home;
    page.chooseFolder();
    EXPECT_FALSE(f.palette.prefs.get(pref::screenshotFolderPath));
    EXPECT_FALSE(page.statusLine()->isHidden());
    EXPECT_TRUE(page.statusText()->text().contains("home folder"));
    f.dialogs.folderAnswer = home + "/Pictures/Screenshots";
    page.chooseFolder();
    EXPECT_EQ(f.palette.prefs.get(pref::screenshotFolderPath), home + "/Pictures/Screenshots");
    EXPECT_TRUE(page.statusLine()->isHidden());
    EXPECT_EQ(page.folderLabel()->text(), "~/Pictures/Screenshots");
    EXPECT_FALSE(page.defaultButton()->isHidden());
    page.defaultButton()->click();
    EXPECT_FALSE(f.palette.prefs.get(pref::screenshotFolderPath));
    EXPECT_TRUE(page.defaultButton()->isHidden());
}

TEST(ScreenshotSettingsPageTest, AFolderStoredBeforeTheRuleIsNotWatched) {
    SettingsRig f;
    f.palette.prefs.set(pref::screenshotImportEnabled, true);
    f.palette.prefs.set(pref::screenshotFolderPath, std::optional<QString>(QDir::homePath()));
    f.capture.startScreenshotWatcher();
    EXPECT_FALSE(f.capture.screenshotWatcherRunning());
    ASSERT_TRUE(f.capture.screenshotWatcherError());
    EXPECT_TRUE(f.capture.screenshotWatcherError()->contains("home folder"));
}

TEST(ScreenshotSettingsPageTest, TheWatchersErrorShowsAFewTenthsAfterTheFolderChanges) {
    SettingsRig f;
    f.palette.prefs.set(pref::screenshotImportEnabled, true);
    // The shell restarts the watcher when the settings change.
    f.palette.prefs.subscribe(pref::screenshotFolderPath, &f.capture,
                              [&f](const std::optional<QString>&) { f.capture.startScreenshotWatcher(); });
    ScreenshotSettingsPage page(f.services());
    EXPECT_TRUE(page.statusLine()->isHidden());
    f.dialogs.folderAnswer = f.homeFolder + "/unreadable";
    page.chooseFolder();
    EXPECT_TRUE(page.statusLine()->isHidden());
    f.palette.settle(ScreenshotSettingsPage::statusDelaySeconds);
    EXPECT_FALSE(page.statusLine()->isHidden());
    EXPECT_TRUE(page.statusText()->text().startsWith("Stashwell can't read " + f.homeFolder + "/unreadable"));
    page.defaultButton()->click();
    f.palette.settle(ScreenshotSettingsPage::statusDelaySeconds);
    EXPECT_EQ(page.statusLine()->isHidden(), !f.capture.screenshotWatcherError().has_value());
}
