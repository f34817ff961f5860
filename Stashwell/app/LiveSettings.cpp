#include "app/LiveSettings.h"

#include "app/KeyGestureController.h"
#include "app/PanelArrangement.h"
#include "app/ScreenshotController.h"
#include "app/StatusMenuController.h"
#include "calendar/CalendarService.h"
#include "calendar/MeetingNotifier.h"
#include "foundation/Debouncer.h"
#include "foundation/Preferences.h"
#include "services/CaptureCoordinator.h"
#include "services/HistoryUpkeep.h"

namespace stashwell {

LiveSettings::LiveSettings(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      d_(dependencies),
      prune_(std::make_unique<Debouncer>(d_.clock, settleSeconds, [this] { d_.upkeep.pruneAndCompact(); })),
      replanMeetings_(std::make_unique<Debouncer>(d_.clock, settleSeconds,
                                                  [this] { d_.meetings.rescheduleTaskBody(); })) {}

LiveSettings::~LiveSettings() = default;

void LiveSettings::subscribeMeetingAlerts() {
    Preferences& prefs = d_.preferences;
    prefs.subscribe(pref::meetingNotificationsEnabled, this, [this](bool) { replanMeetings_->trigger(); });
    prefs.subscribe(pref::meetingNotificationLeadSeconds, this,
                    [this](qint64) { replanMeetings_->trigger(); });
    connect(&d_.calendar, &CalendarService::accountsChanged, this,
            [this](qsizetype) { replanMeetings_->trigger(); });
}

void LiveSettings::subscribeSilentScreenshots() {
    d_.preferences.subscribe(pref::silentScreenshots, this,
                             [this](bool on) { d_.screenshots.setSilentScreenshots(on); });
}

void LiveSettings::subscribe() {
    Preferences& prefs = d_.preferences;
    // The interceptor takes its keys after the work under way.
    auto keysChanged = [this] { d_.gestures.scheduleInterceptorSettings(); };
    for (const Setting<bool>* setting :
         {&pref::doubleCommandEnabled, &pref::doubleShiftColorPicker, &pref::markupAfterScreenshot,
          &pref::screenshotTextPaste, &pref::undoPaste, &pref::terminalImagePaths})
        prefs.subscribe(*setting, this, [keysChanged](bool) { keysChanged(); });
    prefs.subscribe(pref::pasteTrigger, this, [keysChanged](PasteTrigger) { keysChanged(); });

    prefs.subscribe(pref::screenshotImportEnabled, this,
                    [this](bool) { d_.capture.startScreenshotWatcher(); });
    prefs.subscribe(pref::screenshotFolderPath, this,
                    [this](const std::optional<QString>&) { d_.capture.startScreenshotWatcher(); });
    prefs.subscribe(pref::downloadImportEnabled, this, [this](bool) { d_.capture.startDownloadWatcher(); });

    prefs.subscribe(pref::appearance, this, [this](AppearancePreference) { d_.panel.applyAppearance(); });

    prefs.subscribe(pref::captureEnabled, this, [this](bool) { d_.statusMenu.buildStatusMenu(); });
    d_.clock.post(this, [this] { d_.statusMenu.buildStatusMenu(); });

    prefs.subscribe(pref::retentionDays, this, [this](qint64) { prune_->trigger(); });
    prefs.subscribe(pref::maxItems, this, [this](qint64) { prune_->trigger(); });
}

}  // namespace stashwell
