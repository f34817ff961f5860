#pragma once
// The application object: builds every long-lived service and controller
// when launching has finished, in one fixed order, connects them, and hands
// the outside world's requests (links, a second start, quitting) to them.
// The work itself lives in the controllers it builds. Main thread only.
#include <QObject>
#include <QStringList>

#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include "platform/Dialogs.h"

namespace marrowdeck {
class HistoryDatabase;
class HistoryRepository;
class Scheduler;
}  // namespace marrowdeck

class QWidget;

namespace stashwell {

class AppIcons;
class GoogleCalendarService;
class ChromeProfiles;
class CaptureCoordinator;
class CaptureFailureNotice;
class SettingsSaveNotice;
class ClipboardMonitor;
class ClipboardWriter;
class ColorPicker;
class ColorsFolder;
class CommandRouter;
class CredentialStore;
class ExportController;
class HistoryUpkeep;
class ImageStore;
class KeyGestureController;
class LiveSettings;
class MeetingLinkOpener;
class MeetingNotifier;
class PaletteModel;
class PaletteView;
class PaletteShell;
class PanelController;
class PlatformPaletteDesktop;
class PasteController;
class PasteKeyInterceptor;
class PasteService;
class PasteUndo;
class Preferences;
class RemindersService;
class ScreenshotController;
class ScreenshotLanding;
class ScreenshotNamer;
class ScreenshotSilencer;
class WorkQueue;
class ShellUsage;
class ShortcutRegistry;
struct SettingsServices;
class StatusMenuController;
class Telemetry;
class DamagedHistory;
class TimeSavedTracker;
class UpdateManager;
class UrlRoutes;
struct Platform;

class AppDelegate : public QObject {
    Q_OBJECT

public:
    static inline const QString databaseAlert =
        QStringLiteral("Stashwell couldn't open its history database.");
    static inline const QString uncertainInstanceAlert =
        QStringLiteral("Stashwell couldn't check whether it is already running.");
    static inline const QString settingsAlert = QStringLiteral("Stashwell couldn't read its settings.");
    // %1: where the unreadable settings file was kept.
    static inline const QString settingsSetAsideDetail = QStringLiteral(
        "Every setting is back to its default. The file that couldn't be read is kept, unchanged, as %1.");
    // %1: the settings' names in the file, as "maxItems, retentionDays".
    static inline const QString settingsSetBackDetail =
        QStringLiteral("These settings held values of the wrong kind and are back to their defaults: %1.");
    static inline const QString uncertainInstanceDetail = QStringLiteral(
        "It starts anyway, but leaves unused image files and the earlier Marrowdeck data alone until "
        "it is started again.");

    struct Options {
        QString dataFolder;  // holds history.sqlite and Images
        bool developerBuild = false;
        // False when another copy may be running: then nothing that copy
        // relies on (its image files) is swept.
        bool soleInstance = true;
        // The packager's Google client file; empty or absent: the user's own.
        QString googleClientFile{};
        // The user asked for the damaged history to be repaired, and the
        // application restarted to do it with the file closed.
        bool repairHistory = false;
    };

    AppDelegate(Platform& platform, Preferences& preferences, Options options, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence. False when the history database could not be
    // opened: the alert was shown, the application asked to end, and nothing
    // else was started.
    bool finishLaunching();
    void willTerminate();
    // The user wants the damaged history repaired: the application has been
    // asked to end, and should start again with Options::repairHistory.
    bool restartForRepair() const { return restartForRepair_; }
    // "stashwell:" links, from the command line or a second start.
    void handleURL(const QStringList& urls);
    // A second start without links.
    void applicationShouldHandleReopen();

    // What the delegate built, for the tests that check how it is wired
    // (nothing else reads these); null before launch.
    const std::shared_ptr<marrowdeck::HistoryRepository>& repository() const { return repository_; }
    PaletteModel* model() const { return model_.get(); }
    PanelController* panel() const { return panel_.get(); }
    ImageStore* images() const { return images_.get(); }
    CaptureCoordinator* capture() const { return capture_.get(); }
    ClipboardMonitor* monitor() const { return monitor_.get(); }
    HistoryUpkeep* upkeep() const { return upkeep_.get(); }
    MeetingNotifier* meetingNotifier() const { return meetingNotifier_.get(); }
    UpdateManager* updates() const { return updates_.get(); }
    PasteController* paste() const { return paste_.get(); }
    ScreenshotController* screenshots() const { return screenshots_.get(); }
    KeyGestureController* gestures() const { return gestures_.get(); }
    TimeSavedTracker* timeSaved() const { return timeSaved_.get(); }
    GoogleCalendarService* calendar() const { return calendar_.get(); }
    RemindersService* reminders() const { return reminders_.get(); }
    PasteKeyInterceptor& interceptor() const { return *interceptor_; }
    // Made at creation.
    Telemetry& telemetry() const { return *telemetry_; }
    PasteUndo& pasteUndo() const { return *pasteUndo_; }
    ColorPicker& colorPicker() const { return *colorPicker_; }
    ShortcutRegistry& shortcuts() const { return *shortcuts_; }
    // The palette's root view with every service it hands its views.
    PaletteView* makePaletteView(QWidget* parent) const;

private:
    // What the settings pages work with; valid once launching has finished.
    SettingsServices settingsServices() const;
    void buildControllers();
    void connectCapture();
    void connectKeyGestures();
    void registerShortcuts();
    // What went wrong before launching (the settings, the instance check),
    // each logged; reportStartProblems shows them once capture runs, as
    // notices that hold nothing up.
    std::vector<AlertRequest> startProblems();
    void reportStartProblems();
    std::shared_ptr<marrowdeck::HistoryDatabase> openHistory();
    std::nullptr_t failedToOpen(const std::exception& error);
    void showWelcomeIfNeeded();
    void writeLaunchLine();

    Platform& platform_;
    Preferences& preferences_;
    Options options_;

    // Made at creation: what needs no history.
    std::unique_ptr<Telemetry> telemetry_;
    std::shared_ptr<marrowdeck::Scheduler> mainThread_;
    std::unique_ptr<WorkQueue> watcherQueue_;
    // Copied texts on their way into the history, in order.
    std::unique_ptr<WorkQueue> recordQueue_;
    std::unique_ptr<WorkQueue> upkeepQueue_;
    // Text recognition, one image at a time.
    std::unique_ptr<WorkQueue> recognitionQueue_;
    std::unique_ptr<ShortcutRegistry> shortcuts_;
    std::unique_ptr<ClipboardWriter> clipboard_;
    std::unique_ptr<PasteUndo> pasteUndo_;
    std::unique_ptr<ScreenshotNamer> namer_;
    std::unique_ptr<ScreenshotSilencer> silencer_;
    std::unique_ptr<ScreenshotLanding> landing_;
    std::unique_ptr<ColorPicker> colorPicker_;

    std::unique_ptr<DamagedHistory> damage_;
    bool restartForRepair_ = false;

    // Made at launch, in this order; they go in the reverse order.
    std::shared_ptr<marrowdeck::HistoryRepository> repository_;
    std::unique_ptr<ImageStore> images_;
    std::unique_ptr<PasteService> pasteService_;
    std::unique_ptr<PasteKeyInterceptor> interceptor_;
    std::unique_ptr<CaptureCoordinator> capture_;
    std::unique_ptr<ClipboardMonitor> monitor_;
    std::unique_ptr<HistoryUpkeep> upkeep_;
    std::unique_ptr<ColorsFolder> colorsFolder_;
    std::unique_ptr<CredentialStore> credentials_;
    std::unique_ptr<GoogleCalendarService> calendar_;
    std::unique_ptr<RemindersService> reminders_;
    std::unique_ptr<TimeSavedTracker> timeSaved_;
    std::unique_ptr<PlatformPaletteDesktop> paletteDesktop_;
    std::unique_ptr<ChromeProfiles> chromeProfiles_;
    std::unique_ptr<ChromeProfiles> chromiumProfiles_;
    std::unique_ptr<MeetingLinkOpener> meetingLinks_;
    std::unique_ptr<AppIcons> appIcons_;
    std::unique_ptr<PaletteModel> model_;
    std::unique_ptr<MeetingNotifier> meetingNotifier_;
    std::unique_ptr<UpdateManager> updates_;
    std::unique_ptr<PanelController> panel_;
    std::unique_ptr<PaletteShell> paletteShell_;
    std::unique_ptr<ShellUsage> usage_;
    std::unique_ptr<PasteController> paste_;
    std::unique_ptr<ScreenshotController> screenshots_;
    std::unique_ptr<ExportController> exports_;
    std::unique_ptr<KeyGestureController> gestures_;
    std::unique_ptr<UrlRoutes> routes_;
    std::unique_ptr<CommandRouter> router_;
    std::unique_ptr<StatusMenuController> statusMenu_;
    std::unique_ptr<LiveSettings> liveSettings_;
    std::unique_ptr<CaptureFailureNotice> captureFailures_;
    std::unique_ptr<SettingsSaveNotice> settingsFailures_;
};

}  // namespace stashwell
