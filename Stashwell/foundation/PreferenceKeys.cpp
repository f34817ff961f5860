#include "foundation/PreferenceKeys.h"

namespace stashwell::pref {

namespace {

template <typename T, const Setting<T>& S>
SettingEntry entry() {
    return {S.key, SettingCodec<T>::toVariant(S.defaultValue), S.registered,
            [](const UserDefaults& d) { return SettingCodec<T>::toVariant(SettingCodec<T>::read(d, S)); }};
}

#define ENTRY(name) entry<std::remove_cvref_t<decltype(name)>::Type, name>()

}  // namespace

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
