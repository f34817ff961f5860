// Stashwell's entry point: becomes the one running instance (or hands its
// links to it), takes over the earlier product's data, and starts the
// application delegate once the event loop runs.
#include <QApplication>
#include <QDir>
#include <QTimer>

#include <unistd.h>
#include <cstdio>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DeveloperBuild.h"
#include "app/Migration.h"
#include "app/RefusedStart.h"
#include "app/SystemScreenshotSettings.h"
#include "app/WaylandSession.h"
#include "foundation/DiagnosticLog.h"
#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "platform/XdgPaths.h"
#include "platform/linux/FileLock.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/LocalSocketInstance.h"
#include "views/kit/PopupLook.h"
#include "views/onboarding/VideoPlayer.h"

using namespace stashwell;

namespace {

// Only the program gives this to itself, when it starts again to repair
// the damaged history the user asked it to repair (see main below); the
// usage does not list it.
const char* const repairArgument = "--repair-history";

struct Run {
    int status = 0;
    bool restartForRepair = false;
};

Run run(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Asked only for its usage or version, the program answers and ends.
    switch (commandLine::requestOf(arguments)) {
        case commandLine::Request::help:
            std::fputs(commandLine::usage().toLocal8Bit().constData(), stdout);
            return {};
        case commandLine::Request::version:
            std::fputs(commandLine::versionLine().toLocal8Bit().constData(), stdout);
            return {};
        case commandLine::Request::run:
            break;
    }
    // Who runs is settled first, before the toolkit loads: a second start
    // only hands its links over and ends without a display connection.
    auto instance = std::make_unique<LocalSocketInstance>(privateRuntimeFolder());
    const QStringList links = SingleInstance::linksFromArguments(arguments);
    Result<SingleInstance::Claim> claim = instance->settle(links);
    if (claim && *claim == SingleInstance::Claim::handedOver) return {};
    const bool repairHistory = arguments.contains(QString::fromLatin1(repairArgument));

    // Our windows must be X11 windows, like the applications we can see.
    const bool wayland = waylandSession::isWaylandSession();
    if (wayland) waylandSession::forceX11Platform();
    preferSelfContainedVideoBackend();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stashwell"));
    QApplication::setDesktopFileName(QStringLiteral("stashwell"));
    QApplication::setQuitOnLastWindowClosed(false);
    installPopupLook();

    LinuxPlatformOptions options = defaultLinuxPlatformOptions();
    options.withUpdateController = !isDeveloperBuild();

    // The running instance serves its socket once the event loop can.
    if (claim) claim = instance->claim(links);
    // Without a clear answer another copy may have the history open: run, but
    // change nothing that copy relies on.
    const bool soleInstance = claim.ok();
    Platform platform = makeLinuxPlatform(options, std::move(instance));

    // Declared after the platform, so the log goes before the system log it
    // writes to; whatever is logged after that reaches Qt's own handler.
    const std::unique_ptr<WorkQueue> logQueue = platform.workQueues->makeSerialQueue();
    DiagnosticLog diagnostics(DiagnosticLog::standardPath(), *logQueue, *platform.systemLog);
    diagnostics.install();
    if (!claim) logWarning(logApp, QStringLiteral("single-instance check failed: ") + claim.error().reason);
    if (wayland) waylandSession::report(*platform.notifications);

    // The earlier product's folder and settings come over before anything
    // reads them, and only in the instance that is sure to be the only one: a
    // second start must never move the folder of the history that is open.
    if (soleInstance)
        MarrowdeckMigration::migrateFromMarrowdeck(*platform.userDefaults, readEarlierProductSettings());

    const QString dataFolder = XdgPaths::appFolder(XdgPaths::Kind::Data);
    if (const Result<void> made = XdgPaths::makePrivateFolder(dataFolder); !made)
        logWarning(logApp, QStringLiteral("couldn't make the data folder private: ") + made.error().reason);
    // Whoever holds this lock has the history open: a start that cannot take
    // it never opens the history, whether or not the holder answered above.
    const FileLock historyLock(dataFolder + QStringLiteral("/instance.lock"));
    switch (historyLock.state()) {
        case FileLock::State::held:
            break;
        case FileLock::State::heldElsewhere:
            refusedStart::report(*platform.notifications);
            return {1};
        case FileLock::State::failed:
            logWarning(logApp, QStringLiteral("couldn't lock the history folder: ") + historyLock.reason());
            break;
    }

    ScreenshotSettings* screenshotSettings = platform.screenshotSettings.get();
    Preferences preferences(*platform.userDefaults,
                            [screenshotSettings] { return systemScreenshotLocation(*screenshotSettings); });

    // A packager may install the Google client's file beside the program;
    // this repository ships none.
    const QString googleClientFile =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GoogleOAuth.json"));
    AppDelegate delegate(platform, preferences,
                         {dataFolder, isDeveloperBuild(), soleInstance, googleClientFile, repairHistory});

    QObject::connect(platform.singleInstance.get(), &SingleInstance::linksReceived, &delegate,
                     [&delegate](const QStringList& received) { delegate.handleURL(received); });
    QObject::connect(platform.singleInstance.get(), &SingleInstance::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.willTerminate(); });
    bool launched = true;
    QTimer::singleShot(0, &delegate, [&delegate, &launched, links] {
        launched = delegate.finishLaunching();
        if (launched && !links.isEmpty()) delegate.handleURL(links);
    });
    const int status = app.exec();
    // A launch that stopped short (no history) has failed, whatever the
    // event loop says.
    return {launched ? status : 1, delegate.restartForRepair()};
}

}  // namespace

int main(int argc, char* argv[]) {
    const Run ended = run(argc, argv);
    if (!ended.restartForRepair) return ended.status;
    // Everything is closed by now, the history and both locks included, so
    // the same process starts over and repairs the file before opening it.
    char* const again[] = {argv[0], const_cast<char*>(repairArgument), nullptr};
    ::execv("/proc/self/exe", again);
    std::perror("stashwell: couldn't restart to repair the history");
    return 1;
}
