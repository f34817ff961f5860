#pragma once
// The one table of what the application keeps in the user defaults: every
// setting of the preferences store with its key and built-in default, in the
// order in which the defaults are registered, and every other stored value
// (stored::). Keys of settings are the setting names themselves; other
// values use dotted prefixes of their own. No key is written anywhere else.
#include <QStringList>
#include <functional>
#include <vector>

#include "foundation/Setting.h"

namespace stashwell::pref {

inline const Setting<bool> captureEnabled{QStringLiteral("captureEnabled"), true};
inline const Setting<qint64> retentionDays{QStringLiteral("retentionDays"), 30};
inline const Setting<qint64> maxItems{QStringLiteral("maxItems"), 5000};
// Applications whose copies are never recorded: password managers, by
// desktop id (com.bitwarden.desktop is Bitwarden's Flatpak) and by window
// class. A list the user stored stays as stored.
inline const Setting<QStringList> excludedBundleIDs{QStringLiteral("excludedBundleIDs"),
                                                    {QStringLiteral("org.keepassxc.KeePassXC"),
                                                     QStringLiteral("KeePassXC"),
                                                     QStringLiteral("bitwarden"),
                                                     QStringLiteral("Bitwarden"),
                                                     QStringLiteral("1password"),
                                                     QStringLiteral("1Password"),
                                                     QStringLiteral("keepass2"),
                                                     QStringLiteral("KeePass2"),
                                                     QStringLiteral("org.gnome.World.Secrets"),
                                                     QStringLiteral("org.gnome.seahorse.Application"),
                                                     QStringLiteral("Seahorse"),
                                                     QStringLiteral("org.kde.kwalletmanager5"),
                                                     QStringLiteral("kwalletmanager5"),
                                                     QStringLiteral("enpass"),
                                                     QStringLiteral("Enpass"),
                                                     QStringLiteral("nordpass"),
                                                     QStringLiteral("NordPass"),
                                                     QStringLiteral("proton-pass"),
                                                     QStringLiteral("Proton Pass"),
                                                     QStringLiteral("keeweb"),
                                                     QStringLiteral("KeeWeb"),
                                                     QStringLiteral("com.bitwarden.desktop")}};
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
    // The typed read of this value, encoded.
    std::function<QVariant(const UserDefaults&)> read;
    // Whether a stored value is of this setting's type.
    std::function<bool(const QVariant&)> reads;
};
const std::vector<SettingEntry>& allSettings();

}  // namespace stashwell::pref

// What the application remembers in the user defaults besides the settings:
// each value is one typed entry here, with the key it is stored under. The
// store neither registers nor holds them; their owners read and write them
// with storedValue / storeValue / removeValue (Setting.h). Every key the
// application keeps is in allSettings() or allStoredValues().
namespace stashwell::stored {
// The service's base address, for tests and staging servers; none: the built-in one.
inline const Setting<std::optional<QString>> serverURL{QStringLiteral("serverURL"), std::nullopt, false};
// The highest minimum build the update gate has heard of.
inline const Setting<qint64> minimumBuildSeen{QStringLiteral("minimumBuildSeen"), 0, false};
inline const Setting<bool> migratedFromMarrowdeck{QStringLiteral("migratedFromMarrowdeck"), false, false};
// The version just updated to, until the palette has told the user.
inline const Setting<std::optional<QString>> pendingUpdateNotice{QStringLiteral("pendingUpdateNotice"),
                                                                 std::nullopt, false};
inline const Setting<bool> migratedPickColorShortcut{QStringLiteral("migrated.pickColorShortcut"), false,
                                                     false};
// The folder picked colours are filed in.
inline const Setting<std::optional<QString>> colorsFolderID{QStringLiteral("colorsFolderID"), std::nullopt,
                                                            false};
// The version that ran last, which tells a first launch from an update.
inline const Setting<std::optional<QString>> telemetryLastVersion{QStringLiteral("telemetry.lastVersion"),
                                                                  std::nullopt, false};
inline const Setting<bool> timeSavedBaselineSeeded{QStringLiteral("timeSaved.baselineSeeded"), false, false};
inline const Setting<qint64> timeSavedBaselineSeconds{QStringLiteral("timeSaved.baselineSeconds"), 0, false};
// Time-saving actions ever counted, by the action's name; and the same per
// day ("2026-03-09" → name → count) for the last five weeks.
inline const Setting<QVariantMap> timeSavedCounts{QStringLiteral("timeSaved.counts"), {}, false};
inline const Setting<QVariantMap> timeSavedDaily{QStringLiteral("timeSaved.daily"), {}, false};
// Whether anonymous usage reports are sent; absent means they are.
inline const Setting<std::optional<bool>> shareUsageStats{QStringLiteral("shareUsageStats"), std::nullopt,
                                                          false};
// The random identifier of this installation in usage reports.
inline const Setting<std::optional<QString>> installId{QStringLiteral("installId"), std::nullopt, false};
// Palette openings and seconds shown ever, in total and by gesture.
inline const Setting<qint64> telemetryLifetimeOpens{QStringLiteral("telemetry.lifetime.opens"), 0, false};
inline const Setting<qint64> telemetryLifetimePanelSeconds{QStringLiteral("telemetry.lifetime.panelSeconds"),
                                                           0, false};
inline const Setting<qint64> telemetryLifetimeDoubleCmd{QStringLiteral("telemetry.lifetime.doubleCmd"), 0,
                                                        false};
inline const Setting<qint64> telemetryLifetimeHotkey{QStringLiteral("telemetry.lifetime.hotkey"), 0, false};
inline const Setting<qint64> telemetryLifetimeHoldV{QStringLiteral("telemetry.lifetime.holdV"), 0, false};
// Usage counts the last report before quitting could not deliver; the next
// launch sends them.
inline const Setting<QVariantMap> telemetryPending{QStringLiteral("telemetry.pending"), {}, false};
// What a silent screenshot turned off, to be put back after it (also after a crash).
inline const Setting<bool> silentScreenshotsMutedNow{QStringLiteral("silentScreenshots.mutedNow"), false,
                                                     false};
inline const Setting<qint64> silentScreenshotsPreviousAlertVolume{
    QStringLiteral("silentScreenshots.previousAlertVolume"), 0, false};
inline const Setting<bool> silentScreenshotsPreviousUISounds{
    QStringLiteral("silentScreenshots.previousUISounds"), false, false};
inline const Setting<bool> silentScreenshotsMigrated{QStringLiteral("silentScreenshots.migratedToPerShot"),
                                                     false, false};
// Where the user left the panel, as fractions of the screen's free space; and
// the absolute origin an earlier version stored.
inline const Setting<std::optional<QString>> panelRelativeOrigin{QStringLiteral("panelRelativeOrigin"),
                                                                 std::nullopt, false};
inline const Setting<std::optional<QString>> panelOrigin{QStringLiteral("panelOrigin"), std::nullopt, false};
// The first day of the last week whose recap the user has seen.
inline const Setting<std::optional<QString>> recapLastWeekSeen{QStringLiteral("recap.lastWeekSeen"),
                                                               std::nullopt, false};
// Items the user does not want suggested by the recap again, by id, oldest first.
inline const Setting<QStringList> recapDismissedSuggestions{
    QStringLiteral("recap.dismissedSuggestions"), {}, false};

// The calendar's accounts (a JSON array of {"email", "hiddenCalendarIDs"}),
// its display zone, second zone and view mode ("grid" or "list").
inline const Setting<std::optional<QString>> calendarAccounts{QStringLiteral("calendar.accounts"),
                                                              std::nullopt, false};
inline const Setting<std::optional<QString>> calendarTimeZone{QStringLiteral("calendar.timeZone"),
                                                              std::nullopt, false};
inline const Setting<std::optional<QString>> calendarSecondaryTimeZone{
    QStringLiteral("calendar.secondaryTimeZone"), std::nullopt, false};
inline const Setting<std::optional<QString>> calendarViewMode{QStringLiteral("calendar.viewMode"),
                                                              std::nullopt, false};
// The user's own Google OAuth client identifier (its secret is in the keyring).
inline const Setting<std::optional<QString>> googleClientID{QStringLiteral("google.oauth.clientID"),
                                                            std::nullopt, false};
// The reminders folder the user connected and the list new reminders go to
// while the user chose none, kept by the reminders store (which, below this
// table, names the same keys itself); the list the user chose in the tab.
inline const Setting<std::optional<QString>> remindersFolder{QStringLiteral("reminders.folder"), std::nullopt,
                                                             false};
inline const Setting<std::optional<QString>> remindersDefaultList{QStringLiteral("reminders.defaultList"),
                                                                  std::nullopt, false};
inline const Setting<std::optional<QString>> remindersListID{QStringLiteral("remindersListID"), std::nullopt,
                                                             false};

const std::vector<pref::SettingEntry>& allStoredValues();
}  // namespace stashwell::stored

// The global shortcuts by name. ShortcutRegistry (below this table) stores
// each under "shortcut." and its name; allStoredValues() lists those keys.
namespace stashwell::shortcutName {
inline const QString openPalette = QStringLiteral("openPaletteShortcut");
inline const QString pauseCapture = QStringLiteral("pauseCapture");
inline const QString pickColor = QStringLiteral("pickColor");
}  // namespace stashwell::shortcutName
