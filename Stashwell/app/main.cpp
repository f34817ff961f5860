// Stashwell's entry point: becomes the one running instance (or hands its
// links to it), takes over the earlier product's data, and starts the
// application delegate once the event loop runs.
#include <QApplication>
#include <QNetworkAccessManager>
#include <QTimer>

#include "app/AppDelegate.h"
#include "app/DeveloperBuild.h"
#include "app/DiagnosticLog.h"
#include "app/LiveCaptureBridge.h"
#include "app/MainThreadScheduler.h"
#include "app/Migration.h"
#include "app/Preferences.h"
#include "app/ClockTaskScheduler.h"
#include "app/SystemScreenshotSettings.h"
#include "platform/ShortcutRegistry.h"
#include "platform/XdgPaths.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/OpenMPThreadLimit.h"
#include "platform/linux/QtClock.h"
#include "platform/linux/SecretServiceKeychain.h"
#include "platform/linux/TesseractRecognizer.h"
#include "platform/linux/X11Pasteboard.h"

using namespace stashwell;

int main(int argc, char* argv[]) {
    restartWithSingleThreadedOpenMP(argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stashwell"));
    QApplication::setDesktopFileName(QStringLiteral("stashwell"));
    QApplication::setQuitOnLastWindowClosed(false);

    LinuxPlatformOptions options = defaultLinuxPlatformOptions();
    options.withUpdateController = !isDeveloperBuild();
    Platform platform = makeLinuxPlatform(options);
    SystemLog* systemLog = platform.systemLog.get();
    DiagnosticLog::setSharedSystemSink([systemLog](const QString& c, const QString& m) { systemLog->write(c, m); });
    // The system log goes with the platform; whatever logs after that only
    // reaches the file.
    struct SinkReset {
        ~SinkReset() {
            DiagnosticLog::flushShared();
            DiagnosticLog::setSharedSystemSink([](const QString&, const QString&) {});
        }
    } sinkReset;

    const QStringList links = SingleInstance::linksFromArguments(QApplication::arguments());
    switch (platform.singleInstance->claim(links)) {
        case SingleInstance::Claim::handedOver:
            return 0;
        case SingleInstance::Claim::failed:
            log(QStringLiteral("app"), QStringLiteral("single instance unavailable; running anyway"));
            break;
        case SingleInstance::Claim::primary:
            break;
    }

    // The earlier product's folder and settings come over before anything
    // reads them, and only in the instance that is going to run: a second
    // start must never move the folder of the history that is open already.
    auto defaults = std::make_unique<JsonFileUserDefaults>(JsonFileUserDefaults::standardPath());
    MarrowdeckMigration::migrateFromMarrowdeck(*defaults);

    ScreenshotSettings* screenshotSettings = platform.screenshotSettings.get();
    Preferences::installShared(std::move(defaults),
                               [screenshotSettings] { return systemScreenshotLocation(*screenshotSettings); });
    Preferences& preferences = Preferences::shared();

    X11Pasteboard pasteboard;
    ShortcutRegistry shortcuts(preferences.defaults(), *platform.keyGrabber);
    SecretServiceKeychain keychain;
    ClockTaskScheduler scheduler(QtClock::shared());
    QNetworkAccessManager network;
    TesseractRecognizer recognizer;
    const QString dataFolder = XdgPaths::appFolder(XdgPaths::Kind::Data);
    XdgPaths::makePrivateFolder(dataFolder);

    AppDelegate delegate({platform, pasteboard, shortcuts, keychain, scheduler, network,
                          std::make_shared<MainThreadScheduler>(), dataFolder, isDeveloperBuild()},
                         preferences, std::make_unique<LiveCaptureBridge>(pasteboard, *platform.workspace, preferences.defaults(), recognizer));

    QObject::connect(platform.singleInstance.get(), &SingleInstance::linksReceived, &delegate,
                     [&delegate](const QStringList& received) { delegate.handleURL(received); });
    QObject::connect(platform.singleInstance.get(), &SingleInstance::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] {
        delegate.willTerminate();
        DiagnosticLog::flushShared();
    });
    QTimer::singleShot(0, &delegate, [&delegate, links] {
        if (delegate.finishLaunching() && !links.isEmpty()) delegate.handleURL(links);
    });
    // Used by the start-up test: launch completely, then quit.
    if (qEnvironmentVariableIsSet("STASHWELL_QUIT_AFTER_START"))
        QTimer::singleShot(500, &app, [&platform] { platform.application->terminate(); });
    return app.exec();
}
