#include "app/AppDelegate.h"

#include <QDir>

#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "app/AppVersion.h"
#include "app/DiagnosticLog.h"
#include "app/Migration.h"
#include "app/Preferences.h"
#include "app/ServiceEndpoint.h"
#include "app/UpdateManager.h"
#include "calendar/CalendarService.h"
#include "calendar/MeetingNotifier.h"
#include "palette/PaletteModel.h"
#include "palette/PanelController.h"
#include "platform/Pasteboard.h"
#include "platform/ShortcutRegistry.h"
#include "services/ColorPicker.h"
#include "services/CredentialStore.h"
#include "services/PasteKeyInterceptor.h"
#include "services/PasteService.h"
#include "services/PasteUndo.h"
#include "services/Telemetry.h"
#include "services/TerminalPaste.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The pick-colour shortcut the earlier product recorded by default
// (Control-Command-C there; Command is Control here, Control is Super).
const QKeyCombination oldPickColorDefault(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_C);

}  // namespace

AppDelegate::AppDelegate(Environment environment, Preferences& preferences, std::unique_ptr<CaptureBridge> capture,
                         QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      preferences_(preferences),
      capture_(std::move(capture)),
      interceptor_(std::make_unique<PasteKeyInterceptor>()),
      pasteUndo_(std::make_unique<PasteUndo>()),
      colorPicker_(std::make_unique<ColorPicker>(std::make_unique<ColorHUD>())) {}

AppDelegate::~AppDelegate() = default;

std::chrono::system_clock::time_point AppDelegate::nowDate() const {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(env_.scheduler.now().toMSecsSinceEpoch()));
}

bool AppDelegate::isTrusted() const { return env_.platform.accessibility->isTrusted(); }

bool AppDelegate::launchedAsLoginItem() const { return env_.platform.loginItem->launchedAsLoginItem(); }

bool AppDelegate::finishLaunching() {
    // 1–2. The history database; without it nothing else may start, and the
    // file is left exactly as it is.
    std::shared_ptr<marrowdeck::HistoryDatabase> database;
    try {
        database = std::make_shared<marrowdeck::HistoryDatabase>(
            std::filesystem::path(QFile::encodeName(env_.dataFolder + QStringLiteral("/history.sqlite")).toStdString()));
    } catch (const std::exception& error) {
        env_.platform.dialogs->showAlert({databaseAlert, QString::fromUtf8(error.what())});
        env_.platform.application->terminate();
        return false;
    }
    repository_ = std::make_shared<marrowdeck::HistoryRepository>(database, env_.mainScheduler);

    // 3–7. Images, credentials carried over from the earlier product, the
    // paste service, the coordinator and the monitor.
    capture_->launch(repository_, preferences_, env_.dataFolder + QStringLiteral("/Images"));
    const CredentialStore credentials(env_.keychain);
    MarrowdeckMigration::migrateCredentials(
        [repository = repository_] {
            std::vector<QString> ids;
            for (const auto& saved : repository->searchSavedItems(""))
                if (saved.kind == marrowdeck::SavedKind::credential) ids.push_back(QString::fromStdString(saved.id));
            return ids;
        },
        credentials, env_.keychain);
    pasteService_ = std::make_unique<PasteService>(
        env_.pasteboard, *env_.platform.keySynthesizer, *env_.platform.workspace, env_.scheduler,
        [capture = capture_.get()](const marrowdeck::ClipboardItem& item) { return capture->imagePath(item); });
    capture_->startMonitor();

    // 8, 23. The coordinator's hand-offs.
    capture_->setCallbacks({
        [this](const marrowdeck::ClipboardItem& item, const QString& path) { copyFreshDownload(item, path); },
        [this](const marrowdeck::ClipboardItem& item) { noteScreenshotReady(item); },
        [this](const QByteArray& data, const QString& ext) { return copyFreshScreenshotFile(data, ext); },
        [this](const marrowdeck::ClipboardItem& item, bool copied) { copyFreshScreenshot(item, copied); },
        [this] { return nameNewScreenshot(); },
    });

    // 9–12. The palette model, its time-saved baseline, settings actions and commands.
    model_ = std::make_unique<PaletteModel>(repository_, nullptr, preferences_, env_.scheduler);
    model_->timeSaved().seedBaseline(*repository_);
    model_->settingsActions = {[this] { clearHistoryAction(); }, [this] { return itemCountAction(); },
                               [this] { return screenshotStatusAction(); }};
    QPointer<AppDelegate> self(this);
    model_->send = [self](const PaletteCommand& command) {
        if (self) self->handleCommand(command);
    };

    // 13–14. Meeting notifications, re-planned a second after the last change
    // of their settings or of the number of calendar accounts.
    meetingNotifier_ = std::make_unique<MeetingNotifier>(model_->calendar(), preferences_);
    meetingNotifier_->start();
    auto replanSoon = [this] {
        const quint64 generation = ++meetingDebounce_;
        env_.scheduler.after(1.0, this, [this, generation] {
            if (generation == meetingDebounce_) replanMeetings();
        });
    };
    meetingAlertSettings_.push_back(preferences_.subscribe(pref::meetingNotificationsEnabled, this,
                                                           [replanSoon](bool) { replanSoon(); }, Qt::QueuedConnection));
    meetingAlertSettings_.push_back(preferences_.subscribe(
        pref::meetingNotificationLeadSeconds, this, [replanSoon](qint64) { replanSoon(); }, Qt::QueuedConnection));
    meetingAlertSettings_.push_back(connect(
        &model_->calendar(), &CalendarService::accountsChanged, this, [replanSoon](qsizetype) { replanSoon(); },
        Qt::QueuedConnection));

    // 15–16. Updates with the minimum-version gate, and usage counts.
    updates_ = new UpdateManager(env_.platform.updateController.get(), env_.platform.application.get(),
                                 {preferences_.defaults(), env_.network, env_.scheduler, env_.platform.wakeMonitor.get(),
                                  [this] {
                                      return endpoint(serviceBaseURL(preferences_.defaults()),
                                                      QStringLiteral("updates/minimum.json"), {});
                                  }, buildNumber(),
                                  appShortVersion(), env_.developerBuild},
                                 this);
    model_->updates = updates_;
    Telemetry::shared().start(preferences_.defaults(), appShortVersion(), [self] {
        return self ? self->timeSavedLifetimeProvider() : QHash<QString, qint64>();
    });
    if (Telemetry::shared().launchKind() == u"update")
        preferences_.defaults().setValue(defaultsKey::pendingUpdateNotice, appShortVersion());

    // 17–20. The panel and the three global shortcuts, released to fire.
    panel_ = std::make_unique<PanelController>(*model_, preferences_, *env_.platform.workspace, env_.scheduler);
    ShortcutRegistry& shortcuts = env_.shortcuts;
    shortcuts.registerName(openPaletteShortcut);
    shortcuts.onKeyUp(openPaletteShortcut, [self] {
        if (self) self->togglePalette(QStringLiteral("hotkey"));
    });
    shortcuts.registerName(pauseCaptureShortcut);
    shortcuts.onKeyUp(pauseCaptureShortcut, [self] {
        if (self) self->toggleCapture();
    });
    UserDefaults& defaults = preferences_.defaults();
    if (!defaults.boolValue(defaultsKey::migratedPickColorShortcut)) {
        defaults.setValue(defaultsKey::migratedPickColorShortcut, true);
        if (shortcuts.shortcut(pickColorShortcut) == oldPickColorDefault)
            shortcuts.setShortcut(pickColorShortcut, std::nullopt);
    }
    shortcuts.registerName(pickColorShortcut);
    shortcuts.onKeyUp(pickColorShortcut, [self] {
        if (self) self->pickColor();
    });
    interceptor_->onDoubleShift = [this] { pickColor(); };
    colorPicker_->onPicked = [this](const marrowdeck::ColorValue& color) { handlePickedColor(color); };

    // 21–24. Old terminal pastes, and the interceptor's gestures.
    TerminalPaste::cleanTerminalPastes(env_.scheduler.now());
    interceptor_->shouldPasteImagePath = [this] { return shouldPasteImagePath(); };
    interceptor_->onTerminalImagePaste = [this] { pasteClipboardImagePath(); };
    interceptor_->onOpenPalette = [this] { openPaletteFromHold(); };
    interceptor_->onDoubleCommand = [this] { togglePalette(QStringLiteral("doubleCmd")); };
    interceptor_->isPaletteVisible = [this] { return isPaletteVisible(); };
    interceptor_->onMarkupKey = [this] { openScreenshotMarkup(); };
    interceptor_->undo = pasteUndo_.get();

    // 25–26. Sounds a silent screenshot left muted come back; the silencer
    // follows its setting.
    capture_->silencerRestore();
    if (capture_->silencerMigrate()) preferences_.set(pref::silentScreenshots, true);
    capture_->setSilencerEnabled(preferences_.get(pref::silentScreenshots));
    cancellables_.push_back(preferences_.subscribe(pref::silentScreenshots, this,
                                                   [this](bool value) { applySilentScreenshots(value); },
                                                   Qt::QueuedConnection));

    // 27–28.
    interceptor_->onScreenshotShortcut = [this](bool controlHeld) { screenshotShortcutPressed(controlHeld); };
    interceptor_->deferPaste = [this](std::function<void()> continuation) {
        return deferPasteForScreenshot(std::move(continuation));
    };
    interceptor_->isScreenshotTextArmed = [this] { return isScreenshotTextArmed(); };
    interceptor_->onScreenshotTextKey = [this] { pasteScreenshotText(); };
    scheduleInterceptorSettings();

    // 29–33. Menus, panel, status item, watchers, pruning, subscriptions.
    buildMainMenu();
    panel_->prewarm();
    createStatusItem();
    capture_->startScreenshotWatcher();
    capture_->startDownloadWatcher();
    capture_->startRetention();
    subscribePreferences();

    // 34–37.
    preferences_.set(pref::hasCompletedOnboarding, true);
    if (!launchedAsLoginItem()) env_.scheduler.after(0.4, this, [this] { showWelcomeIfNeeded(); });
    if (!isTrusted()) env_.scheduler.after(1.2, this, [this] { promptForAccessibility(); });
    log(QStringLiteral("app"),
        QStringLiteral("launched version=") + appShortVersion() + QStringLiteral(" accessibility=") +
            boolText(isTrusted()) + QStringLiteral(" trigger=") + rawValue(preferences_.get(pref::pasteTrigger)) +
            QStringLiteral(" doubleCommand=") + boolText(preferences_.get(pref::doubleCommandEnabled)) +
            QStringLiteral(" loginItem=") + boolText(launchedAsLoginItem()) + QStringLiteral(" statusItem=") +
            boolText(env_.platform.statusItem->isVisible()));
    return true;
}

void AppDelegate::showWelcomeIfNeeded() {
    panel_->show();
    if (preferences_.get(pref::hasSeenWelcome)) return;
    model_->onboardingStep = 0;
    model_->setOverlay(PaletteOverlay::onboarding);
}

void AppDelegate::promptForAccessibility() { env_.platform.accessibility->requestTrust(); }

QHash<QString, qint64> AppDelegate::timeSavedLifetimeProvider() const {
    if (!model_) return {};
    return model_->timeSaved().lifetimeCounters();
}

void AppDelegate::willTerminate() {
    Telemetry& telemetry = Telemetry::shared();
    if (telemetry.hasUnsent()) telemetry.send(QStringLiteral("heartbeat"));
    capture_->silencerRestore();
}

}  // namespace stashwell
