#pragma once
// Every setting of the preferences store with its key and built-in default,
// in the order in which the defaults are registered, and the other keys of
// the user defaults that the application shell reads or writes. Keys are the
// setting names themselves; other features use dotted prefixes of their own.
#include <QStringList>
#include <vector>

#include "foundation/Setting.h"

namespace stashwell::pref {

inline const Setting<bool> captureEnabled{QStringLiteral("captureEnabled"), true};
inline const Setting<qint64> retentionDays{QStringLiteral("retentionDays"), 30};
inline const Setting<qint64> maxItems{QStringLiteral("maxItems"), 5000};
// Applications whose copies are never recorded: password managers.
inline const Setting<QStringList> excludedBundleIDs{
    QStringLiteral("excludedBundleIDs"),
    {QStringLiteral("com.1password.1password"), QStringLiteral("com.agilebits.onepassword7"),
     QStringLiteral("com.bitwarden.desktop"), QStringLiteral("com.apple.keychainaccess"),
     QStringLiteral("com.apple.Passwords"), QStringLiteral("com.lastpass.LastPass"),
     QStringLiteral("com.dashlane.dashlanephonefinal"), QStringLiteral("org.keepassxc.keepassxc"),
     QStringLiteral("com.nordpass.macos.NordPass"),
     // The same password managers on Linux, by desktop id and by window class.
     QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("KeePassXC"), QStringLiteral("bitwarden"),
     QStringLiteral("Bitwarden"), QStringLiteral("1password"), QStringLiteral("1Password"),
     QStringLiteral("keepass2"), QStringLiteral("KeePass2"), QStringLiteral("org.gnome.World.Secrets"),
     QStringLiteral("org.gnome.seahorse.Application"), QStringLiteral("Seahorse"),
     QStringLiteral("org.kde.kwalletmanager5"), QStringLiteral("kwalletmanager5"), QStringLiteral("enpass"),
     QStringLiteral("Enpass"), QStringLiteral("nordpass"), QStringLiteral("NordPass"),
     QStringLiteral("proton-pass"), QStringLiteral("Proton Pass"), QStringLiteral("keeweb"),
     QStringLiteral("KeeWeb")}};
inline const Setting<bool> screenshotImportEnabled{QStringLiteral("screenshotImportEnabled"), false};
inline const Setting<bool> captureImages{QStringLiteral("captureImages"), true};
inline const Setting<bool> copyScreenshotsToClipboard{QStringLiteral("copyScreenshotsToClipboard"), true};
inline const Setting<bool> trashScreenshotsAfterImport{QStringLiteral("trashScreenshotsAfterImport"), false};
inline const Setting<bool> screenshotSetupDismissed{QStringLiteral("screenshotSetupDismissed"), false};
inline const Setting<bool> downloadImportEnabled{QStringLiteral("downloadImportEnabled"), true};
inline const Setting<bool> copyDownloadsToClipboard{QStringLiteral("copyDownloadsToClipboard"), true};
inline const Setting<bool> ocrEnabled{QStringLiteral("ocrEnabled"), true};
inline const Setting<bool> autoPaste{QStringLiteral("autoPaste"), true};
inline const Setting<PasteTrigger> pasteTrigger{QStringLiteral("pasteTrigger"), PasteTrigger::holdCommandV};
inline const Setting<bool> terminalImagePaths{QStringLiteral("terminalImagePaths"), true};
inline const Setting<bool> doubleCommandEnabled{QStringLiteral("doubleCommandEnabled"), true};
inline const Setting<bool> doubleShiftColorPicker{QStringLiteral("doubleShiftColorPicker"), true};
inline const Setting<bool> markupAfterScreenshot{QStringLiteral("markupAfterScreenshot"), true};
inline const Setting<qint64> markupWindowSeconds{QStringLiteral("markupWindowSeconds"), 8};
inline const Setting<bool> weeklyRecap{QStringLiteral("weeklyRecap"), true};
inline const Setting<QStringList> converterZones{
    QStringLiteral("converterZones"),
    {QStringLiteral("America/New_York"), QStringLiteral("America/Los_Angeles")}};
inline const Setting<bool> calendarChromeProfiles{QStringLiteral("calendarChromeProfiles"), true};
inline const Setting<bool> meetingNotificationsEnabled{QStringLiteral("meetingNotificationsEnabled"), true};
inline const Setting<qint64> meetingNotificationLeadSeconds{QStringLiteral("meetingNotificationLeadSeconds"),
                                                            30};
inline const Setting<bool> silentScreenshots{QStringLiteral("silentScreenshots"), false};
inline const Setting<bool> screenshotTextPaste{QStringLiteral("screenshotTextPaste"), true};
inline const Setting<bool> nameScreenshots{QStringLiteral("nameScreenshots"), true};
inline const Setting<bool> undoPaste{QStringLiteral("undoPaste"), true};
inline const Setting<AppearancePreference> appearance{QStringLiteral("appearance"),
                                                      AppearancePreference::system};
inline const Setting<bool> hasCompletedOnboarding{QStringLiteral("hasCompletedOnboarding"), false};
inline const Setting<bool> hasSeenWelcome{QStringLiteral("hasSeenWelcome"), false};
// Absent or empty means the screenshot tool's own folder; no default is registered.
inline const Setting<std::optional<QString>> screenshotFolderPath{QStringLiteral("screenshotFolderPath"),
                                                                  std::nullopt, false};

// The key and encoded default of every setting, in registration order
// (screenshotFolderPath last, unregistered).
struct SettingEntry {
    QString key;
    QVariant defaultValue;
    bool registered;
    // The typed start-up read of this setting, encoded.
    QVariant (*read)(const UserDefaults&);
};
const std::vector<SettingEntry>& allSettings();

}  // namespace stashwell::pref

// Keys of the user defaults outside the settings store.
namespace stashwell::defaultsKey {
inline const QString serverURL = QStringLiteral("serverURL");
inline const QString minimumBuildSeen = QStringLiteral("minimumBuildSeen");
inline const QString migratedFromMarrowdeck = QStringLiteral("migratedFromMarrowdeck");
inline const QString pendingUpdateNotice = QStringLiteral("pendingUpdateNotice");
inline const QString migratedPickColorShortcut = QStringLiteral("migrated.pickColorShortcut");
inline const QString colorsFolderID = QStringLiteral("colorsFolderID");
}  // namespace stashwell::defaultsKey
