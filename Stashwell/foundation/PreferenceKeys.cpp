#include "foundation/PreferenceKeys.h"

#include "platform/ShortcutRegistry.h"

namespace stashwell {

namespace {

template <typename T, const Setting<T>& S>
pref::SettingEntry entry() {
    return {S.key, SettingCodec<T>::toVariant(S.defaultValue), S.registered,
            [](const UserDefaults& d) { return SettingCodec<T>::toVariant(SettingCodec<T>::read(d, S)); },
            [](const QVariant& v) { return SettingCodec<T>::reads(v); }};
}

// A shortcut's stored combination ("Ctrl+Shift+K"), under the registry's key.
pref::SettingEntry shortcutEntry(const QString& name) {
    const QString key = ShortcutRegistry::defaultsKey(name);
    return {key, QVariant(), false, [key](const UserDefaults& d) { return d.value(key); },
            [](const QVariant& v) { return v.typeId() == QMetaType::QString; }};
}

}  // namespace

}  // namespace stashwell

#define ENTRY(name) entry<std::remove_cvref_t<decltype(name)>::Type, name>()

namespace stashwell::pref {

const std::vector<SettingEntry>& allSettings() {
    static const std::vector<SettingEntry> settings{
        ENTRY(captureEnabled),
        ENTRY(retentionDays),
        ENTRY(maxItems),
        ENTRY(excludedBundleIDs),
        ENTRY(screenshotImportEnabled),
        ENTRY(captureImages),
        ENTRY(copyScreenshotsToClipboard),
        ENTRY(trashScreenshotsAfterImport),
        ENTRY(screenshotSetupDismissed),
        ENTRY(downloadImportEnabled),
        ENTRY(copyDownloadsToClipboard),
        ENTRY(ocrEnabled),
        ENTRY(autoPaste),
        ENTRY(pasteTrigger),
        ENTRY(terminalImagePaths),
        ENTRY(doubleCommandEnabled),
        ENTRY(doubleShiftColorPicker),
        ENTRY(markupAfterScreenshot),
        ENTRY(markupWindowSeconds),
        ENTRY(weeklyRecap),
        ENTRY(converterZones),
        ENTRY(calendarChromeProfiles),
        ENTRY(meetingNotificationsEnabled),
        ENTRY(meetingNotificationLeadSeconds),
        ENTRY(silentScreenshots),
        ENTRY(screenshotTextPaste),
        ENTRY(nameScreenshots),
        ENTRY(undoPaste),
        ENTRY(appearance),
        ENTRY(hasCompletedOnboarding),
        ENTRY(hasSeenWelcome),
        ENTRY(screenshotFolderPath),
    };
    return settings;
}

}  // namespace stashwell::pref

namespace stashwell::stored {

const std::vector<pref::SettingEntry>& allStoredValues() {
    static const std::vector<pref::SettingEntry> values{
        ENTRY(serverURL),
        ENTRY(minimumBuildSeen),
        ENTRY(migratedFromMarrowdeck),
        ENTRY(pendingUpdateNotice),
        ENTRY(migratedPickColorShortcut),
        ENTRY(colorsFolderID),
        ENTRY(telemetryLastVersion),
        ENTRY(timeSavedBaselineSeeded),
        ENTRY(timeSavedBaselineSeconds),
        ENTRY(timeSavedCounts),
        ENTRY(timeSavedDaily),
        ENTRY(shareUsageStats),
        ENTRY(installId),
        ENTRY(telemetryLifetimeOpens),
        ENTRY(telemetryLifetimePanelSeconds),
        ENTRY(telemetryLifetimeDoubleCmd),
        ENTRY(telemetryLifetimeHotkey),
        ENTRY(telemetryLifetimeHoldV),
        ENTRY(telemetryPending),
        ENTRY(silentScreenshotsMutedNow),
        ENTRY(silentScreenshotsPreviousAlertVolume),
        ENTRY(silentScreenshotsPreviousUISounds),
        ENTRY(silentScreenshotsMigrated),
        ENTRY(panelRelativeOrigin),
        ENTRY(panelOrigin),
        ENTRY(recapLastWeekSeen),
        ENTRY(recapDismissedSuggestions),
        ENTRY(calendarAccounts),
        ENTRY(calendarTimeZone),
        ENTRY(calendarSecondaryTimeZone),
        ENTRY(calendarViewMode),
        ENTRY(googleClientID),
        ENTRY(remindersFolder),
        ENTRY(remindersDefaultList),
        ENTRY(remindersListID),
        shortcutEntry(shortcutName::openPalette),
        shortcutEntry(shortcutName::pauseCapture),
        shortcutEntry(shortcutName::pickColor),
    };
    return values;
}

}  // namespace stashwell::stored
