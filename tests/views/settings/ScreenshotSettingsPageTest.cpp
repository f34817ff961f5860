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

// Each caption says what its switch does here: the Trash switch decides
// where the files stay, and the files that keep their names are those of
// the screenshot folder, whichever it is.
TEST(ScreenshotSettingsPageTest, TheCaptionsSayWhatTheSwitchesDo) {
    SettingsRig f;
    f.palette.prefs.set(pref::screenshotFolderPath,
                        std::optional<QString>(f.homeFolder + "/Pictures/Screenshots"));
    ScreenshotSettingsPage page(f.services());
    QStringList texts;
    for (const QLabel* label : page.findChildren<QLabel*>()) texts << label->text();
    const QString all = texts.join('\n');
    EXPECT_FALSE(all.contains("Files stay where they were saved; Stashwell keeps its own copy."))
        << "said whatever the Trash switch does";
    EXPECT_FALSE(all.contains("Desktop keep their usual names"));

    QCheckBox* trash = page.toggle("trashScreenshotsAfterImport");
    ASSERT_TRUE(trash);
    const QLabel* trashCaption = trash->parentWidget()->findChild<QLabel*>();
    ASSERT_TRUE(trashCaption) << "the Trash switch has no caption";
    EXPECT_EQ(trashCaption->text(),
              "Stashwell keeps its own copy of each screenshot. With this on, the file then goes to the "
              "Trash; with it off, the file stays where it was saved.");

    EXPECT_TRUE(
        page.namingCaption()->text().endsWith("The files in ~/Pictures/Screenshots keep their usual names."))
        << page.namingCaption()->text().toStdString();
    f.palette.prefs.set(pref::screenshotFolderPath, std::optional<QString>(QStringLiteral("/srv/shots")));
    EXPECT_TRUE(page.namingCaption()->text().endsWith("The files in /srv/shots keep their usual names."))
        << page.namingCaption()->text().toStdString();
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
