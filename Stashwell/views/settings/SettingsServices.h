#pragma once
// What the settings pages work with, handed to the settings panel by whoever
// builds the palette's view (the application delegate, or a test): the
// preferences store every control is bound to, and the services the pages
// drive themselves. The pages never reach them through the palette model.
#include <QString>

#include <functional>
#include <optional>

#include "services/DataUsage.h"

class QWidget;

namespace stashwell {

class AccessibilityTrust;
class CalendarService;
class GoogleClientSetup;
class CaptureCoordinator;
class Clock;
class DesktopApps;
class Dialogs;
class HistoryUpkeep;
class LoginItem;
class PaletteUpdates;
class Preferences;
class ShortcutRegistry;
class WorkQueue;
class Workspace;

struct SettingsServices {
    Preferences& preferences;
    // The 0.3 s status refresh and the data measurement's hand-back.
    Clock& clock;
    // Launch at login (the XDG autostart entry).
    LoginItem& loginItem;
    // Whether keys may be watched and sent; asking for it.
    AccessibilityTrust& accessibility;
    // The named global shortcuts.
    ShortcutRegistry& shortcuts;
    // The installed applications, and the file manager.
    DesktopApps& desktopApps;
    // Application names and icons.
    Workspace& workspace;
    // The delete confirmation and the folder chooser.
    Dialogs& dialogs;
    // Counting, deleting and compacting the history.
    HistoryUpkeep& upkeep;
    // The screenshot watcher's error.
    CaptureCoordinator& capture;
    // The calendar accounts, zones and alerts.
    CalendarService& calendar;
    // The user's own Google client, as the calendar page sets it up.
    GoogleClientSetup& googleClient;
    // Measuring the data folder, off the main thread.
    WorkQueue& measuring;
    // Stashwell's data folder (the history and its images).
    QString dataFolder;
    // The user's home folder.
    QString homeFolder;
    // The software updates; none without an updater (a developer build).
    PaletteUpdates* updates = nullptr;
    // The version texts of the build; none when the build has none.
    std::optional<QString> shortVersion;
    std::optional<QString> buildVersion;
    // Whether the product's web service is configured, asked as a page is
    // made: without it no usage statistics are sent and there is no how-to
    // video to watch.
    std::function<bool()> serviceConfigured = [] { return true; };
    // Makes the markup editor's how-to for the Guide section under the
    // parent it is given: the markup's views are not the settings', so
    // whoever builds them hands it over. Without it the guide leaves it out.
    std::function<QWidget*(QWidget* parent)> markupGuide = nullptr;
    // How the data folder and the home folder's disk are measured, run on
    // `measuring`. The disk's free space moves with every other program's
    // writes; a test that draws a page twice gives fixed figures.
    std::function<DataUsage(const QString& dataFolder, const QString& homeFolder)> measureUsage =
        &DataUsage::measure;
};

}  // namespace stashwell
