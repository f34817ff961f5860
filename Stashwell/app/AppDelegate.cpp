/*
 * Starts the application, wires its parts together and winds it down. The constructor makes what
 * needs the platform alone; finishLaunching then opens the history and builds the services, the
 * palette model, the panel and the controllers on top of it, since most parts take references to
 * earlier ones. Signals are connected before the clipboard monitor, the folder watchers and the
 * interceptor settings are set going. If the history cannot be opened, launching stops early and
 * the later members stay null, which the URL and reopen handlers allow for. The destructor stops
 * the producers of background work before their queues.
 */
#include "app/AppDelegate.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/AppVersion.h"
#include "app/CaptureFailureNotice.h"
#include "app/ColorPicker.h"
#include "app/CommandRouter.h"
#include "app/DamagedHistory.h"
#include "app/ExportController.h"
#include "app/HistoryOpenFailure.h"
#include "app/KeyGestureController.h"
#include "app/LiveSettings.h"
#include "app/Migration.h"
#include "app/PaletteShell.h"
#include "app/PasteController.h"
#include "app/PlatformPaletteDesktop.h"
#include "app/ScreenshotController.h"
#include "app/ServiceEndpoint.h"
#include "app/SettingsSaveNotice.h"
#include "app/ShellUsage.h"
#include "app/StatusMenuController.h"
#include "app/UpdateManager.h"
#include "app/UrlRoutes.h"
#include "calendar/ChromeProfiles.h"
#include "calendar/GoogleCalendarService.h"
#include "calendar/MeetingLinkOpener.h"
#include "calendar/MeetingNotifier.h"
#include "foundation/Log.h"
#include "foundation/MainThreadScheduler.h"
#include "foundation/Preferences.h"
#include "palette/AppIcons.h"
#include "palette/PaletteModel.h"
#include "platform/Platform.h"
#include "platform/ShortcutRegistry.h"
#include "platform/XdgPaths.h"
#include "services/CaptureCoordinator.h"
#include "services/ClipboardMonitor.h"
#include "services/ClipboardWriter.h"
#include "services/ColorsFolder.h"
#include "services/CredentialStore.h"
#include "services/HistoryUpkeep.h"
#include "services/ImageStore.h"
#include "services/PasteKeyInterceptor.h"
#include "services/PasteService.h"
#include "services/PasteUndo.h"
#include "services/RemindersService.h"
#include "services/ScreenshotLanding.h"
#include "services/ScreenshotNamer.h"
#include "services/ScreenshotProcess.h"
#include "services/ScreenshotSound.h"
#include "services/Telemetry.h"
#include "services/TerminalPaste.h"
#include "services/TimeSavedTracker.h"
#include "views/color/ColorHUD.h"
#include "views/markup/MarkupGuide.h"
#include "views/panel/PaletteView.h"
#include "views/panel/PanelController.h"
#include "views/settings/SettingsServices.h"

namespace stashwell {

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The pick-colour shortcut the earlier product recorded by default
// (Control-Command-C there; Command is Control here, Control is Super).
const QKeyCombination oldPickColorDefault(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_C);

// Seconds counted from the end of finishLaunching. When both apply, the panel opens at 0.4 and the
// accessibility request follows 0.8 seconds later, at 1.2.
constexpr double welcomeDelaySeconds = 0.4;
constexpr double accessibilityPromptSeconds = 1.2;

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here. options_
// has to be declared ahead of telemetry_, which reads options_.developerBuild; the options
// parameter has been moved from by then and must not be read.
AppDelegate::AppDelegate(Platform& platform, Preferences& preferences, Options options, QObject* parent)
    : QObject(parent),
      platform_(platform),
      preferences_(preferences),
      options_(std::move(options)),
      telemetry_(std::make_unique<Telemetry>(Telemetry::Service{
          *platform.userDefaults, *platform.clock, *platform.http,
          [&defaults = *platform.userDefaults] {
              // Worked out when the lambda is called, so it follows the defaults as they are then.
              // The lambda holds a reference to the defaults, which must outlive telemetry_.
              return serviceEndpoint(defaults, QStringLiteral("api/app/telemetry"));
          },
          appShortVersion(), buildNumber(), options_.developerBuild, CaptureCoordinator::ownBundleID})),
      mainThread_(std::make_shared<MainThreadScheduler>(*platform.clock)),
      watcherQueue_(platform.workQueues->makeSerialQueue()),
      recordQueue_(platform.workQueues->makeSerialQueue()),
      upkeepQueue_(platform.workQueues->makeSerialQueue()),
      recognitionQueue_(platform.workQueues->makeSerialQueue()),
      shortcuts_(std::make_unique<ShortcutRegistry>(*platform.userDefaults, *platform.keyGrabber)),
      clipboard_(std::make_unique<ClipboardWriter>(*platform.pasteboard)),
      pasteUndo_(std::make_unique<PasteUndo>(PasteUndo::Dependencies{
          *platform.clock, *platform.workspace, *platform.keySynthesizer, *platform.accessibilityTree,
          *platform.processList, CaptureCoordinator::ownBundleID, *platform.workQueues})),
      namer_(std::make_unique<ScreenshotNamer>(*platform.workspace, *platform.clock,
                                               CaptureCoordinator::ownBundleID)),
      colorPicker_(std::make_unique<ColorPicker>(*platform.screenGrabber, *platform.clock,
                                                 std::make_unique<ColorHUD>(*platform.clock))) {
    // The lambda copies this raw pointer, and both silencer_ and landing_ keep a copy of the
    // lambda, so the platform's process list has to outlive the two of them.
    ProcessList* processes = platform.processList.get();
    auto screenshotRunning = [processes](double after) {
        return isScreenshotProcessRunning(*processes, after);
    };
    silencer_ = std::make_unique<ScreenshotSilencer>(*platform.userDefaults, *platform.soundSettings,
                                                     *platform.clock, screenshotRunning);
    landing_ = std::make_unique<ScreenshotLanding>(*platform.clock, screenshotRunning);
}

AppDelegate::~AppDelegate() {
    // What runs on the workers uses the history and the image files: let it
    // end before they go.
    upkeep_.reset();
    // The source goes before its receiver: the monitor's captured signal ends in capture_. After a
    // launch that stopped at the history these pointers are still null, and resetting them does
    // nothing.
    monitor_.reset();
    capture_.reset();
    // Serial queues finish what was posted to them before they go.
    upkeepQueue_.reset();
    // Both queues were lent to capture_ by reference or raw pointer, so they may go only after it.
    // The same holds for upkeepQueue_ and upkeep_. Draining that queue here also lets the
    // time-saved seeding finish while the repository it reads still exists.
    watcherQueue_.reset();
    recordQueue_.reset();
}

// Logs each problem as it finds it and returns the matching alerts without showing them, so a
// second call would log the same things again. A normal start shows the result through
// reportStartProblems; a start without a history drops it and keeps just the log lines. There can
// be three alerts at most: one for the instance, one for the settings file and one for settings
// set back.
std::vector<AlertRequest> AppDelegate::startProblems() {
    std::vector<AlertRequest> problems;
    if (!options_.soleInstance) {
        logWarning(logApp,
                   QStringLiteral("can't tell whether Stashwell runs already; running without taking over "
                                  "the earlier product's data or sweeping image files"));
        problems.push_back({uncertainInstanceAlert, uncertainInstanceDetail});
    }
    // A load error takes precedence over a file set aside, so these two branches add one alert at
    // most.
    if (const auto settingsError = platform_.userDefaults->loadError()) {
        logError(logSettings, *settingsError);
        problems.push_back({settingsAlert, *settingsError});
    } else if (const auto setAside = platform_.userDefaults->setAsidePath()) {
        logError(logSettings, QStringLiteral("the settings file could not be read; kept it as %1 and started "
                                             "from the defaults")
                                  .arg(*setAside));
        problems.push_back({settingsAlert, settingsSetAsideDetail.arg(*setAside)});
    }
    // Checked apart from the branches above, because a file can load well and still hold single
    // values of the wrong type. Two such keys, a and b, are named together as "a, b" in one alert,
    // not in two.
    if (const QStringList& setBack = preferences_.setBack(); !setBack.isEmpty()) {
        const QString keys = setBack.join(QStringLiteral(", "));
        logError(logSettings,
                 QStringLiteral("settings of the wrong type were set back to their defaults: ") + keys);
        problems.push_back({settingsAlert, settingsSetBackDetail.arg(keys)});
    }
    return problems;
}

// A notice waits for the user, who may be away (a start at login): nothing
// about it may hold capture up, and copies made while it is up are kept.
void AppDelegate::reportStartProblems() {
    for (const AlertRequest& problem : startProblems()) platform_.dialogs->showNotice(problem);
}

// Returns true once everything is running, and false after asking the application to terminate
// because there is no history. On false just the constructor's members and damage_ have been made.
// The steps below depend on their order: a part that takes *something_ needs that member made
// further up.
bool AppDelegate::finishLaunching() {
    Clock& clock = *platform_.clock;

    // 1–2. The history database; without it nothing else may start.
    const std::shared_ptr<marrowdeck::HistoryDatabase> database = openHistory();
    if (!database) {
        // The history's own alert was the one told; the rest goes to the log.
        static_cast<void>(startProblems());
        platform_.application->terminate();
        return false;
    }
    // Shared, not owned outright: the model and the credential callbacks below hold their own
    // share, so the repository lives on for as long as one of them does.
    repository_ = std::make_shared<marrowdeck::HistoryRepository>(database, mainThread_);

    // 3–5. Images, credentials carried over from the earlier product, the
    // paste service and the key gestures that paste through it.
    images_ = std::make_unique<ImageStore>(options_.dataFolder + QStringLiteral("/Images"),
                                           *platform_.textRecognizer, *recognitionQueue_);
    credentials_ = std::make_unique<CredentialStore>(*platform_.keychain);
    // The ids are gathered when the migration calls the lambda, not here. Just items of kind
    // credential are listed, as the others have no secret to carry over.
    MarrowdeckMigration::migrateCredentials(
        [repository = repository_] {
            std::vector<QString> ids;
            for (const auto& saved : repository->searchSavedItems(""))
                if (saved.kind == marrowdeck::SavedKind::credential)
                    ids.push_back(QString::fromStdString(saved.id));
            return ids;
        },
        *credentials_, *platform_.keychain, this);
    // A secret of ours that no saved item names is what a save left behind
    // when its row never came.
    credentials_->removeUnnamed(
        [repository = repository_] {
            // No filter by kind, unlike the migration above: an id found on an item of whatever
            // kind spares the secret of that name. Narrowing this list would widen what gets
            // deleted.
            QSet<QString> ids;
            for (const auto& saved : repository->searchSavedItems(""))
                ids.insert(QString::fromStdString(saved.id));
            return ids;
        },
        this);
    // Keeps references to the clipboard writer and the image store, and is itself lent to the
    // interceptor, the controllers and the exports further down, so it has to be made between
    // them.
    pasteService_ = std::make_unique<PasteService>(*clipboard_, *platform_.keySynthesizer,
                                                   *platform_.workspace, clock, *images_);
    connect(pasteService_.get(), &PasteService::pasteStarted, this,
            [telemetry = telemetry_.get()](const std::optional<RunningApplication>& target) {
                telemetry->recordPaste(target);
            });
    interceptor_ = std::make_unique<PasteKeyInterceptor>(PasteKeyInterceptor::Dependencies{
        clock, *platform_.accessibility, *platform_.keyTap, *pasteService_});

    // 6–7. The coordinator, and the monitor handing it every copy; what is on
    // the clipboard at launch counts as seen.
    capture_ = std::make_unique<CaptureCoordinator>(
        *repository_, *images_, preferences_, *platform_.fileSystem, clock,
        CaptureCoordinator::Workers{platform_.workQueues->concurrent(), *watcherQueue_, recordQueue_.get()});
    // Set before the monitor starts, so the coordinator has its namer by the time a first copy can
    // arrive.
    capture_->setNamer(namer_.get());
    monitor_ = std::make_unique<ClipboardMonitor>(*platform_.pasteboard, *clipboard_, preferences_,
                                                  *platform_.workspace, *platform_.processList, clock);
    // Connected before start(), because a signal emitted without a receiver is lost and the copy
    // would never reach the history.
    connect(monitor_.get(), &ClipboardMonitor::captured, capture_.get(), &CaptureCoordinator::handleCapture);
    monitor_->start();
    reportStartProblems();
    upkeep_ = std::make_unique<HistoryUpkeep>(*repository_, *images_, preferences_, clock, *upkeepQueue_);
    colorsFolder_ = std::make_unique<ColorsFolder>(*repository_, *platform_.userDefaults);

    // 9–10. The palette model with the services it shows, and the
    // time-saved baseline.
    const QString config = XdgPaths::home(XdgPaths::Kind::Config);
    chromeProfiles_ = std::make_unique<ChromeProfiles>(
        *platform_.fileSystem, clock, QDir(config).filePath(QStringLiteral("google-chrome")));
    chromiumProfiles_ = std::make_unique<ChromeProfiles>(*platform_.fileSystem, clock,
                                                         QDir(config).filePath(QStringLiteral("chromium")));
    calendar_ = std::make_unique<GoogleCalendarService>(
        GoogleAuth::Backends{*platform_.http, *platform_.keychain, *platform_.userDefaults, clock,
                             *platform_.workspace, platform_.makeLoopbackServer, GoogleEndpoints{},
                             options_.googleClientFile},
        GoogleCalendarService::BrowserProfiles{chromeProfiles_.get(), &platform_.workQueues->concurrent()});
    calendar_->parseAnswersOn(platform_.workQueues->concurrent());
    reminders_ =
        std::make_unique<RemindersService>(*platform_.remindersStore, *platform_.userDefaults, clock,
                                           platform_.workQueues->concurrent(), *platform_.modalState);
    // The tracker is given telemetry_ here, and telemetry_ asks the tracker for its counters
    // further down. Since telemetry_ already exists, that second link is made through a callback.
    timeSaved_ = std::make_unique<TimeSavedTracker>(preferences_.defaults(), telemetry_.get());
    paletteDesktop_ = std::make_unique<PlatformPaletteDesktop>(
        *platform_.accessibility, *platform_.screenshotSettings, *platform_.pasteboard);
    // Each entry pairs a browser's names with the profile reader of that same browser; swapping
    // the readers would match Chrome links against Chromium's profiles. The calendar above is
    // given Chrome's reader alone.
    meetingLinks_ = std::make_unique<MeetingLinkOpener>(
        *platform_.workspace, *platform_.desktopApps,
        std::vector<ChromeBrowser>{
            {{QStringLiteral("google-chrome"), QStringLiteral("google-chrome-stable")},
             chromeProfiles_.get()},
            {{QStringLiteral("chromium"), QStringLiteral("chromium-browser")}, chromiumProfiles_.get()}});
    appIcons_ = std::make_unique<AppIcons>(platform_.workspace.get());
    model_ = std::make_unique<PaletteModel>(PaletteModel::Dependencies{
        repository_, *images_, preferences_, clock, *paletteDesktop_, *credentials_, *calendar_, *reminders_,
        *timeSaved_, *telemetry_, *platform_.textRecognizer, platform_.workQueues->concurrent()});
    // One-time work that reads the whole history runs off the launch path.
    timeSaved_->seedInBackground(*repository_, *upkeepQueue_, clock);
    // The tour's how-to video streams from the product's web service; with
    // none configured the tour offers no video.
    model_->onboarding().setServiceAddress([&defaults = *platform_.userDefaults](const QString& path) {
        return serviceEndpoint(defaults, path).value_or(QUrl());
    });

    // 13–14. Meeting notifications.
    meetingNotifier_ = std::make_unique<MeetingNotifier>(
        MeetingNotifier::Dependencies{*calendar_, preferences_, *platform_.notifications, clock,
                                      platform_.wakeMonitor.get(), *meetingLinks_});
    meetingNotifier_->start();

    // 15–16. Updates with the minimum-version gate, and usage counts.
    updates_ = std::make_unique<UpdateManager>(
        platform_.updateController.get(), platform_.application.get(),
        VersionGate::Environment{*platform_.userDefaults, *platform_.http, clock, platform_.wakeMonitor.get(),
                                 [this] {
                                     // Looked up when the gate asks, whereas the download page
                                     // below is resolved once, here at launch. A service address
                                     // changed later can therefore reach the gate but not the
                                     // page.
                                     return serviceEndpoint(*platform_.userDefaults,
                                                            QStringLiteral("updates/minimum.json"));
                                 },
                                 buildNumber(), appShortVersion(), options_.developerBuild});
    // Linux has no in-app installer: the update-required screen sends the
    // user to the download page.
    updates_->setDownloadPage(
        platform_.workspace.get(),
        serviceEndpoint(*platform_.userDefaults, QStringLiteral("download")).value_or(QUrl()));
    model_->setUpdates(updates_.get());
    // The guarded pointer turns null when the tracker is destroyed. A report made after that gets
    // an empty table of counters instead of reading freed memory.
    QPointer<TimeSavedTracker> timeSaved(timeSaved_.get());
    telemetry_->start(
        [timeSaved] { return timeSaved ? timeSaved->lifetimeCounters() : QHash<QString, qint64>(); });
    // Only a launch of kind update writes the running version as a notice still to be given; other
    // launches leave a stored one as it was.
    if (telemetry_->launchKind() == u"update")
        storeValue(*platform_.userDefaults, stored::pendingUpdateNotice, std::optional(appShortVersion()));

    // 17. The panel, and the controllers that carry out what the palette,
    // the keys and the menu ask for.
    panel_ = std::make_unique<PanelController>(*model_, preferences_, *platform_.workspace,
                                               *platform_.modalState, clock);
    // The maker runs when the panel asks for its content, and makePaletteView dereferences
    // images_, calendar_, reminders_, updates_, upkeep_ and capture_ among others. All of them are
    // made above, so the panel can't be asked too early.
    panel_->setContentMaker([this](QWidget* panel) { return makePaletteView(panel); });
    paletteShell_ = std::make_unique<PaletteShell>(*model_, *panel_);
    usage_ = std::make_unique<ShellUsage>(*timeSaved_, *telemetry_);
    // Has to come before connectCapture, which hands out screenshots_ and captureFailures_, and
    // before createStatusItem and registerShortcuts, which use the menu and the gestures. All of
    // these are made in this call.
    buildControllers();
    connectCapture();
    // The status item comes as soon as its menu can be answered: before the
    // panel's prewarm, the slowest step of the start (it loads the fonts and
    // draws the whole panel once), so the icon is in the tray first.
    statusMenu_->createStatusItem();

    // 18–20. The three global shortcuts, released to fire.
    registerShortcuts();

    // 21–28. Old terminal pastes, the interceptor's gestures, silent screenshots.
    TerminalPaste::cleanTerminalPastes(clock.now());
    // The interceptor gets its receivers, its questions and its undo here, before
    // scheduleInterceptorSettings below sets about applying the gesture settings to it.
    connectKeyGestures();
    screenshots_->repairSilentMode();
    liveSettings_->subscribeSilentScreenshots();
    gestures_->scheduleInterceptorSettings();

    // 29–33. The panel, the watchers, pruning, the settings.
    panel_->prewarm();
    // Both watchers start after connectCapture, so a screenshot or download they find straight
    // away already has the screenshot controller listening for it.
    capture_->startScreenshotWatcher();
    capture_->startDownloadWatcher();
    // The flag tells the upkeep whether this is known to be the one running instance. When it
    // isn't, the start has already warned that image files are not swept, since another instance
    // may be using them.
    upkeep_->startRetention(options_.soleInstance);
    liveSettings_->subscribe();

    // 34–37.
    preferences_.set(pref::hasCompletedOnboarding, true);
    // A start at login stays quiet; other starts open the panel after the delay, whether or not
    // the tour is due.
    if (!platform_.loginItem->launchedAsLoginItem())
        clock.after(welcomeDelaySeconds, this, [this] { showWelcomeIfNeeded(); });
    // Not tied to the login check above, so a start at login asks as well. Trust is tested now and
    // not again when the delay is over, so granting it in between does not call the request off.
    if (!platform_.accessibility->isTrusted())
        clock.after(accessibilityPromptSeconds, this, [this] { platform_.accessibility->requestTrust(); });
    // Comes last so that the line reports the status item as it ended up, not as it was before it
    // was created.
    writeLaunchLine();
    return true;
}

// A file that cannot be opened is left exactly as it is, unless it is
// damaged and the user wants it repaired.
std::shared_ptr<marrowdeck::HistoryDatabase> AppDelegate::openHistory() {
    // A database comes out in one of three ways: a plain open, a repair asked for by the start
    // options and then an open, or an open that fails on damage, an accepted offer, a repair and a
    // second open. In other cases the result is null, on which finishLaunching quits.
    const QString file = options_.dataFolder + QStringLiteral("/history.sqlite");
    damage_ = std::make_unique<DamagedHistory>(*platform_.dialogs, *platform_.clock, file);
    // Nothing is repaired at this point, as the database may be in use. The handler notes that a
    // restart for repair is wanted and asks the application to quit.
    connect(damage_.get(), &DamagedHistory::repairRequested, this, [this] {
        restartForRepair_ = true;
        platform_.application->terminate();
    });
    // Shared by the first and the second attempt, so a repaired database is watched for damage
    // like any other. The constructor throws when it cannot open the file, so watch() is reached
    // only with an open database.
    const auto open = [&] {
        auto database = std::make_shared<marrowdeck::HistoryDatabase>(
            std::filesystem::path(QFile::encodeName(file).toStdString()));
        damage_->watch(database->writer());
        return database;
    };
    // The repair comes before the first open, while this function holds no connection to the file.
    // If it fails, null is returned without the alert from failedToOpen.
    if (options_.repairHistory && !damage_->repair()) return nullptr;
    try {
        return open();
    } catch (const std::exception& error) {
        // The first test keeps one start from repairing twice. Started with repairHistory, an open
        // that still fails goes straight to the alert. Started without it, damage leads to the
        // offer; if that is accepted and the repair succeeds but the second open throws, the alert
        // tells of the second error, not the first.
        if (!options_.repairHistory && DamagedHistory::isDamage(error)) {
            if (!damage_->offerAtStart(error) || !damage_->repair()) return nullptr;
            try {
                return open();
            } catch (const std::exception& again) {
                return failedToOpen(again);
            }
        }
        return failedToOpen(error);
    }
}

// Returns a typed null so that openHistory can log, alert and give up in a single return
// statement. The free space in the data folder is measured at the time of the failure and goes
// into the alert's detail.
std::nullptr_t AppDelegate::failedToOpen(const std::exception& error) {
    logError(logApp, QStringLiteral("can't open the history database: ") + QString::fromUtf8(error.what()));
    platform_.dialogs->showAlert(
        {databaseAlert,
         HistoryOpenFailure::detail(error, HistoryOpenFailure::bytesFree(options_.dataFolder))});
    return nullptr;
}

// The order is that of the dependencies: paste_ and screenshots_ are lent to gestures_, these and
// exports_ and routes_ to router_, and gestures_, screenshots_ and statusMenu_ to liveSettings_.
// Moving one above what it dereferences would dereference a null pointer. The connections come
// last, when both ends exist.
void AppDelegate::buildControllers() {
    Platform& p = platform_;
    Clock& clock = *p.clock;
    // One object fills several places in the dependency lists below, which is why shell is passed
    // two or three times in a row. The lists go by position, so keep the count when adding a
    // member.
    PaletteShell& shell = *paletteShell_;
    paste_ = std::make_unique<PasteController>(PasteController::Dependencies{
        preferences_, clock, *p.accessibility, *p.workspace, *clipboard_, *pasteService_, *pasteUndo_,
        *repository_, *capture_, shell, shell, *usage_});
    screenshots_ = std::make_unique<ScreenshotController>(ScreenshotController::Dependencies{
        preferences_, clock,          *p.application, *p.workspace,  *p.systemLog, *p.screenshotSettings,
        *clipboard_,  *pasteService_, *pasteUndo_,    *repository_,  *images_,     *capture_,
        *namer_,      *silencer_,     *landing_,      *interceptor_, shell,        shell,
        *usage_,      shell});
    exports_ = std::make_unique<ExportController>(ExportController::Dependencies{
        *p.application, *p.dialogs, *pasteService_, *images_, *capture_, shell, shell});
    gestures_ = std::make_unique<KeyGestureController>(KeyGestureController::Dependencies{
        preferences_, clock, *clipboard_, *pasteService_, *pasteUndo_, *interceptor_, *colorPicker_,
        *colorsFolder_, *repository_, shell, *usage_, *paste_, *screenshots_});
    routes_ = std::make_unique<UrlRoutes>(shell, shell);
    router_ = std::make_unique<CommandRouter>(CommandRouter::Dependencies{
        *paste_, *exports_, *screenshots_, *gestures_, *routes_, *p.accessibility, *p.workspace,
        *p.application, *meetingLinks_, shell, shell, *p.notifications});
    // The menu gets the update manager just when there is an update controller behind it, and null
    // otherwise. settingsServices applies the same test, so menu and settings agree on whether
    // updates are on offer.
    statusMenu_ = std::make_unique<StatusMenuController>(
        StatusMenuController::Dependencies{*p.statusItem, *p.accessibility, *p.application, preferences_,
                                           *shortcuts_, updates_->controller() ? updates_.get() : nullptr});
    liveSettings_ = std::make_unique<LiveSettings>(
        LiveSettings::Dependencies{preferences_, clock, *gestures_, *screenshots_, *capture_, shell,
                                   *statusMenu_, *upkeep_, *calendar_, *meetingNotifier_});
    captureFailures_ = std::make_unique<CaptureFailureNotice>(*p.notifications, clock);
    settingsFailures_ = std::make_unique<SettingsSaveNotice>(preferences_, *p.notifications);

    // The palette's commands.
    connect(model_.get(), &PaletteModel::commandSent, router_.get(), &CommandRouter::handle);
    // Subscribed here on its own; the silent-screenshot setting and the remaining ones follow at
    // two later points of finishLaunching.
    liveSettings_->subscribeMeetingAlerts();

    // The status menu's items.
    StatusMenuController* menu = statusMenu_.get();
    connect(menu, &StatusMenuController::openPaletteRequested, panel_.get(), &PanelController::show);
    connect(menu, &StatusMenuController::accessibilityRequested, routes_.get(), &UrlRoutes::showPastingHelp);
    connect(menu, &StatusMenuController::pickColorRequested, gestures_.get(),
            &KeyGestureController::pickColor);
    connect(menu, &StatusMenuController::settingsRequested, routes_.get(), &UrlRoutes::openSettings);
    connect(menu, &StatusMenuController::welcomeRequested, routes_.get(), &UrlRoutes::showOnboarding);
}

void AppDelegate::connectCapture() {
    CaptureCoordinator* capture = capture_.get();
    ScreenshotController* screenshots = screenshots_.get();
    // Passed by a setter because the two need each other: the screenshot controller takes the
    // coordinator by reference when it is made, so the coordinator has to exist first.
    capture->setScreenshotHandoff(screenshots);
    connect(capture, &CaptureCoordinator::copyCaptured, this,
            [telemetry = telemetry_.get()](const SourceApp& source) {
                telemetry->recordApp(QStringLiteral("copy"), source.bundleID, source.name);
            });
    connect(capture, &CaptureCoordinator::freshDownloadImported, screenshots,
            &ScreenshotController::copyFreshDownload);
    connect(capture, &CaptureCoordinator::screenshotReady, screenshots,
            &ScreenshotController::noteScreenshotReady);
    connect(capture, &CaptureCoordinator::freshScreenshotImported, screenshots,
            &ScreenshotController::copyFreshScreenshot);
    // A damaged history has said so in its own words.
    connect(capture, &CaptureCoordinator::recordFailed, captureFailures_.get(),
            [notice = captureFailures_.get(), damage = damage_.get()](const QString& reason) {
                // captureFailures_ is the context of this connection, so Qt drops the connection
                // when the notice is destroyed. damage_ has no such guard and must live as long as
                // failures can be reported.
                if (!damage->found()) notice->recordFailed(reason);
            });
}

void AppDelegate::registerShortcuts() {
    ShortcutRegistry& shortcuts = *shortcuts_;
    // The registry is made in the constructor, long before the gestures, and keeps these
    // callbacks. With a guarded pointer, a key released after the controller has gone does
    // nothing.
    QPointer<KeyGestureController> gestures(gestures_.get());
    shortcuts.registerName(StatusMenuController::openPaletteShortcut);
    shortcuts.onKeyUp(StatusMenuController::openPaletteShortcut, [gestures] {
        if (gestures) gestures->togglePalette(QStringLiteral("hotkey"));
    });
    shortcuts.registerName(StatusMenuController::pauseCaptureShortcut);
    shortcuts.onKeyUp(StatusMenuController::pauseCaptureShortcut, [gestures] {
        if (gestures) gestures->toggleCapture();
    });
    UserDefaults& defaults = *platform_.userDefaults;
    // Runs once. A recorded Control+Super+C is cleared, while another choice stays. On the next
    // start the flag is set, so a user who then picks Control+Super+C on purpose keeps it. It
    // comes before registerName so that the old default is gone by the time the name is
    // registered.
    if (!storedValue(defaults, stored::migratedPickColorShortcut)) {
        storeValue(defaults, stored::migratedPickColorShortcut, true);
        if (shortcuts.shortcut(StatusMenuController::pickColorShortcut) == oldPickColorDefault)
            shortcuts.setShortcut(StatusMenuController::pickColorShortcut, std::nullopt);
    }
    shortcuts.registerName(StatusMenuController::pickColorShortcut);
    shortcuts.onKeyUp(StatusMenuController::pickColorShortcut, [gestures] {
        if (gestures) gestures->pickColor();
    });
}

void AppDelegate::connectKeyGestures() {
    PasteKeyInterceptor* keys = interceptor_.get();
    KeyGestureController* gestures = gestures_.get();
    ScreenshotController* screenshots = screenshots_.get();
    // The interceptor is made early, with the paste service, and the gesture controller takes it
    // by reference. What the interceptor needs from later objects can therefore reach it only
    // through setters.
    keys->setQuestions(gestures);
    keys->setUndo(pasteUndo_.get());
    // The same slot also serves the global shortcut and the status menu's item, so a change to
    // pickColor affects all three.
    connect(keys, &PasteKeyInterceptor::doubleShiftTapped, gestures, &KeyGestureController::pickColor);
    connect(colorPicker_.get(), &ColorPicker::picked, gestures, &KeyGestureController::recordPickedColor);
    connect(keys, &PasteKeyInterceptor::terminalImagePasteRequested, paste_.get(),
            &PasteController::pasteClipboardImagePath);
    connect(keys, &PasteKeyInterceptor::holdToOpen, gestures, &KeyGestureController::openPaletteFromHold);
    // A lambda, as the signal has to add its origin: "doubleCmd" here, "hotkey" for the global
    // shortcut. Both end in the same togglePalette.
    connect(keys, &PasteKeyInterceptor::doubleCommandTapped, gestures,
            [gestures] { gestures->togglePalette(QStringLiteral("doubleCmd")); });
    connect(keys, &PasteKeyInterceptor::markupKeyPressed, screenshots,
            &ScreenshotController::openScreenshotMarkup);
    connect(keys, &PasteKeyInterceptor::screenshotShortcutPressed, screenshots,
            &ScreenshotController::screenshotShortcutPressed);
    connect(keys, &PasteKeyInterceptor::screenshotTextKeyPressed, screenshots,
            &ScreenshotController::pasteScreenshotText);
}

// settings is a local and only its address is passed on, so the view may read it while being
// constructed but must not keep the pointer. The new view is handed its parent, which owns it in
// the usual Qt way.
PaletteView* AppDelegate::makePaletteView(QWidget* parent) const {
    const SettingsServices settings = settingsServices();
    return new PaletteView(
        *model_,
        {*images_, preferences_, *timeSaved_, *platform_.clock, platform_.workQueues->concurrent(),
         *appIcons_, *platform_.http, *calendar_, *reminders_, updates_.get(), &settings},
        parent);
}

SettingsServices AppDelegate::settingsServices() const {
    Platform& p = platform_;
    // Both come from build-time macros that may be empty. An empty one is passed on as nullopt, so
    // the settings can tell a missing version or build number from a real one.
    const QString version = QStringLiteral(STASHWELL_VERSION);
    const QString build = QStringLiteral(STASHWELL_BUILD_NUMBER);
    return SettingsServices{preferences_,
                            *p.clock,
                            *p.loginItem,
                            *p.accessibility,
                            *shortcuts_,
                            *p.desktopApps,
                            *p.workspace,
                            *p.dialogs,
                            *upkeep_,
                            *capture_,
                            *calendar_,
                            calendar_->auth(),
                            p.workQueues->concurrent(),
                            options_.dataFolder,
                            QDir::homePath(),
                            updates_->controller() ? updates_.get() : nullptr,
                            version.isEmpty() ? std::nullopt : std::optional(version),
                            build.isEmpty() ? std::nullopt : std::optional(build),
                            [&defaults = *p.userDefaults] { return serviceBaseURL(defaults).has_value(); },
                            [](QWidget* parent) { return new MarkupGuide(4, parent); }};
}

// The panel opens on each call; hasSeenWelcome decides only whether the tour appears in it. This
// is a different preference from hasCompletedOnboarding, which finishLaunching sets before this
// runs, so the tour still shows on a first start.
void AppDelegate::showWelcomeIfNeeded() {
    panel_->show();
    if (preferences_.get(pref::hasSeenWelcome)) return;
    model_->showOnboarding();
}

// Writes one line of key=value pairs, for example accessibility=true or statusItem=false, read
// from the live objects at the moment of the call.
void AppDelegate::writeLaunchLine() {
    log(logApp, QStringLiteral("launched version=") + appShortVersion() + QStringLiteral(" accessibility=") +
                    boolText(platform_.accessibility->isTrusted()) + QStringLiteral(" trigger=") +
                    rawValue(preferences_.get(pref::pasteTrigger)) + QStringLiteral(" doubleCommand=") +
                    boolText(preferences_.get(pref::doubleCommandEnabled)) + QStringLiteral(" loginItem=") +
                    boolText(platform_.loginItem->launchedAsLoginItem()) + QStringLiteral(" statusItem=") +
                    boolText(platform_.statusItem->isVisible()));
}

void AppDelegate::handleURL(const QStringList& urls) {
    if (routes_) routes_->handleURL(urls);  // links are taken only once launching has finished
}

// routes_ is null until buildControllers has run, and stays null when the history could not be
// opened. A request that comes in then is dropped, not kept for later.
void AppDelegate::applicationShouldHandleReopen() {
    if (routes_) routes_->reopen();
}

// Touches only telemetry_ and silencer_, both made in the constructor, so it also works when
// launching stopped at the history. The restore comes after the wait for the report, which is
// given two seconds.
void AppDelegate::willTerminate() {
    // The quit waits briefly for the last report; what it cannot deliver
    // goes out at the next launch.
    telemetry_->sendFinalHeartbeat(std::chrono::seconds(2));
    silencer_->restore();
}

}  // namespace stashwell
