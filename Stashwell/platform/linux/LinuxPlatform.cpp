#include "platform/linux/LinuxPlatform.h"

#include "platform/XdgPaths.h"
#include "platform/linux/AtSpiAccessibilityTree.h"
#include "platform/linux/AutostartLoginItem.h"
#include "platform/linux/DBusNotifications.h"
#include "platform/linux/GnomeSoundSettings.h"
#include "platform/linux/JournalSystemLog.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "platform/linux/JsonScreenshotSettings.h"
#include "platform/linux/LinuxApplication.h"
#include "platform/linux/LinuxFileSystem.h"
#include "platform/linux/LocalSocketInstance.h"
#include "platform/linux/LogindWakeMonitor.h"
#include "platform/linux/NetworkHttpClient.h"
#include "platform/linux/PackageUpdateController.h"
#include "platform/linux/ProcProcessList.h"
#include "platform/linux/QtClock.h"
#include "platform/linux/QtDialogs.h"
#include "platform/linux/SecretServiceKeychain.h"
#include "platform/linux/TcpLoopbackServer.h"
#include "platform/linux/TesseractRecognizer.h"
#include "platform/linux/ThreadWorkQueues.h"
#include "platform/linux/TrayStatusItem.h"
#include "platform/linux/VdirRemindersStore.h"
#include "platform/linux/X11AccessibilityTrust.h"
#include "platform/linux/X11KeyGrabber.h"
#include "platform/linux/X11KeyTap.h"
#include "platform/linux/X11Pasteboard.h"
#include "platform/linux/X11ScreenGrabber.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XTestKeySynthesizer.h"
#include "platform/linux/XdgDesktopApps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <sys/stat.h>
#include <unistd.h>

namespace stashwell {

namespace {
Q_LOGGING_CATEGORY(logSettingsFile, "stashwell.settings")
Q_LOGGING_CATEGORY(logLoginItem, "stashwell.login")
}  // namespace

QString privateRuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (LocalSocketInstance::isPrivateFolder(runtime)) return runtime;
    const QString fallback = QDir(QDir::tempPath()).filePath(QStringLiteral("stashwell-%1").arg(::getuid()));
    // mkdir refuses an existing path; what is there must then pass the same test.
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    return LocalSocketInstance::isPrivateFolder(fallback) ? fallback : QString();
}

LinuxPlatformOptions defaultLinuxPlatformOptions() {
    LinuxPlatformOptions options;
    options.arguments = QCoreApplication::arguments();
    options.executable = QCoreApplication::applicationFilePath();
    options.configFolder = XdgPaths::appFolder(XdgPaths::Kind::Config);
    options.autostartFolder =
        QDir(XdgPaths::home(XdgPaths::Kind::Config)).filePath(QStringLiteral("autostart"));
    options.runtimeFolder = privateRuntimeFolder();
    options.userDefaultsPath = JsonFileUserDefaults::standardPath();
#ifdef STASHWELL_DEVELOPER_BUILD
    options.withUpdateController = false;
#endif
    return options;
}

std::optional<QVariantMap> readEarlierProductSettings() {
    return JsonFileUserDefaults::readFile(
        XdgPaths::appFolder(XdgPaths::Kind::Config, QStringLiteral("Marrowdeck")) + u'/' +
        JsonFileUserDefaults::fileName);
}

std::unique_ptr<SingleInstance> makeLinuxSingleInstance(const LinuxPlatformOptions& options) {
    return std::make_unique<LocalSocketInstance>(options.runtimeFolder);
}

Platform makeLinuxPlatform(const LinuxPlatformOptions& options,
                           std::unique_ptr<SingleInstance> singleInstance) {
    Platform platform;
    platform.modalState = std::make_unique<ModalState>();
    platform.clock = std::make_unique<QtClock>();
    platform.workQueues = std::make_unique<ThreadWorkQueues>();
    platform.application = std::make_unique<LinuxApplication>();
    platform.systemLog = std::make_unique<JournalSystemLog>();
    platform.singleInstance = std::move(singleInstance);
    auto userDefaults = std::make_unique<JsonFileUserDefaults>(options.userDefaultsPath);
    userDefaults->setSaveFailureHandler(
        [](const QString& message) { qCWarning(logSettingsFile, "%ls", qUtf16Printable(message)); });
    platform.userDefaults = std::move(userDefaults);
    platform.dialogs = std::make_unique<QtDialogs>(*platform.modalState);
    platform.statusItem = std::make_unique<TrayStatusItem>();
    platform.notifications = std::make_unique<DBusNotifications>();
    platform.pasteboard = std::make_unique<X11Pasteboard>();
    platform.workspace = std::make_unique<X11Workspace>();
    platform.keyGrabber = std::make_unique<X11KeyGrabber>();
    platform.keySynthesizer = std::make_unique<XTestKeySynthesizer>();
    platform.keyTap = std::make_unique<X11KeyTap>(*platform.clock, platform.keySynthesizer->ownEvents());
    platform.accessibility = std::make_unique<X11AccessibilityTrust>();
    platform.accessibilityTree = std::make_unique<AtSpiAccessibilityTree>();
    platform.keychain = std::make_unique<SecretServiceKeychain>();
    platform.textRecognizer = std::make_unique<TesseractRecognizer>();
    platform.fileSystem = std::make_unique<LinuxFileSystem>();
    platform.processList = std::make_unique<ProcProcessList>();
    platform.soundSettings = std::make_unique<GnomeSoundSettings>();
    platform.screenshotSettings = std::make_unique<JsonScreenshotSettings>(
        QDir(options.configFolder).filePath(QStringLiteral("screencapture.json")));
    platform.screenGrabber = std::make_unique<X11ScreenGrabber>();
    auto loginItem =
        std::make_unique<AutostartLoginItem>(options.autostartFolder, options.executable, options.arguments);
    if (const Result<void> followed = loginItem->followProgram(); !followed)
        qCWarning(logLoginItem, "couldn't point the login item at this program: %ls",
                  qUtf16Printable(followed.error().reason));
    platform.loginItem = std::move(loginItem);
    platform.wakeMonitor = std::make_unique<LogindWakeMonitor>();
    platform.remindersStore = std::make_unique<VdirRemindersStore>(
        *platform.userDefaults, *platform.clock, *platform.fileSystem,
        QDir(XdgPaths::appFolder(XdgPaths::Kind::Data)).filePath(QStringLiteral("Reminders")));
    platform.desktopApps = std::make_unique<XdgDesktopApps>();
    if (options.withUpdateController)
        platform.updateController = std::make_unique<PackageUpdateController>(*platform.dialogs);
    platform.http = std::make_unique<NetworkHttpClient>();
    platform.makeLoopbackServer = [] { return std::make_unique<TcpLoopbackServer>(); };
    return platform;
}

}  // namespace stashwell
