/*
 * Fills a fresh settings rig for each page and leaves its model at that page's section. Nothing
 * runs when the list is built: a row's function runs when its page is shown, before the view is
 * made. A row first sets what is special to its page, then calls open, which adds the shared
 * history and applications and picks the section last.
 */
#include "SettingsScreens.h"

#include <QDir>
#include <QFile>
#include <QIcon>

#include "PaletteStates.h"
#include "foundation/HistoryDate.h"
#include "foundation/PreferenceKeys.h"
#include "support/qt/SettingsRig.h"

namespace screenshots {

using palettetest::SettingsRig;
using stashwell::SettingsSection;

namespace {

// A history of a working week, and the applications' names and icons.
void aWorkingWeek(SettingsRig& f) {
    // A fixed start keeps the history's times from following the day of the run.
    f.palette.clock.wallStart_ = QDateTime(QDate(2026, 3, 2), QTime(10, 24), Qt::UTC);
    const char* texts[] = {"git rebase -i HEAD~3", "https://www.debian.org/releases/bookworm/releasenotes",
                           "Meeting moved to Thursday 14:30, same room.",
                           "maria.garcia@northwind-traders.com"};
    int age = 0;
    // The age grows before it is used, so the four texts get 600, 1200, 1800 and 2400 in array
    // order.
    for (const char* text : texts) f.palette.addText(text, (age += 600));
    f.palette.addImage("screenshot");
    for (const ScreenshotApp& app : screenshotApps()) {
        f.workspace.names.insert(app.desktopID, app.name);
        const QIcon icon = QIcon::fromTheme(app.desktopID);
        // A theme without the icon gives a null one; the application then keeps its name but gets
        // no icon entry.
        if (!icon.isNull()) f.workspace.icons.insert(app.desktopID, icon);
        f.desktopApps.installed.append({app.desktopID, app.name, app.desktopID, {}});
    }
    f.palette.prefs.set(stashwell::pref::screenshotSetupDismissed, true);
    f.palette.show();
}

void open(SettingsRig& f, SettingsSection section) {
    aWorkingWeek(f);
    f.model().openSettings(section);
}

}  // namespace

QList<SettingsScreen> settingsScreens() {
    return {
        {"settings-general", [](SettingsRig& f) { open(f, SettingsSection::general); }},
        {"settings-general-no-access",
         [](SettingsRig& f) {
             f.accessibility.trusted = false;
             open(f, SettingsSection::general);
         }},
        {"settings-clipboard",
         [](SettingsRig& f) {
             f.palette.prefs.set(stashwell::pref::excludedBundleIDs,
                                 QStringList{"org.keepassxc.KeePassXC", "slack", "org.gnome.Evolution"});
             open(f, SettingsSection::clipboard);
         }},
        {"settings-screenshots",
         [](SettingsRig& f) {
             f.palette.prefs.set(stashwell::pref::screenshotImportEnabled, true);
             f.palette.prefs.set(stashwell::pref::screenshotFolderPath,
                                 std::optional<QString>(f.homeFolder + "/Pictures/Screenshots"));
             // Started once both preferences are set, so that it finds the folder already chosen.
             f.capture.startScreenshotWatcher();
             open(f, SettingsSection::screenshots);
         }},
        {"settings-privacy",
         [](SettingsRig& f) {
             // A data folder where the desktop keeps it, with a history and some pictures.
             f.dataFolder = f.homeFolder + "/.local/share/Stashwell";
             // Must come before the fills: opening a file doesn't create its folders, and fill
             // passes over a failed open silently.
             QDir().mkpath(f.dataFolder + "/Images");
             const auto fill = [](const QString& path, qint64 bytes) {
                 QFile file(path);
                 if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(bytes, '\x5a'));
             };
             fill(f.dataFolder + "/history.sqlite", 3'400'000);
             // Only the sizes count, not the contents: 6 × 1,900,000 plus 3,400,000 makes
             // 14,800,000 bytes.
             for (int i = 0; i < 6; ++i) fill(f.dataFolder + QString("/Images/%1.png").arg(i), 1'900'000);
             open(f, SettingsSection::privacy);
         }},
        {"settings-guide", [](SettingsRig& f) { open(f, SettingsSection::guide); }},
        {"settings-about",
         [](SettingsRig& f) {
             // Points into the same rig, so it lives as long as the rig does.
             f.updates = &f.palette.updates;
             open(f, SettingsSection::about);
         }},
    };
}

}  // namespace screenshots
