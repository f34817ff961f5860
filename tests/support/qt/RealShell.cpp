#include "support/qt/RealShell.h"

#include <QDir>

#include "platform/linux/LinuxPlatform.h"
#include "support/qt/OfflineLaunch.h"

namespace testsupport {

std::unique_ptr<stashwell::Platform> makeLinuxPlatformIn(const QString& folder) {
    const QDir root(folder);
    stashwell::LinuxPlatformOptions options = stashwell::defaultLinuxPlatformOptions();
    options.withUpdateController = false;
    options.configFolder = root.filePath(QStringLiteral("config"));
    options.autostartFolder = root.filePath(QStringLiteral("autostart"));
    options.userDefaultsPath = root.filePath(QStringLiteral("config/preferences.json"));
    auto platform = std::make_unique<stashwell::Platform>(
        stashwell::makeLinuxPlatform(options, stashwell::makeLinuxSingleInstance(options)));
    keepLaunchOffline(*platform->userDefaults);
    return platform;
}

std::unique_ptr<stashwell::AppDelegate> launchShell(stashwell::Platform& platform,
                                                    stashwell::Preferences& preferences,
                                                    const QString& folder) {
    const QDir root(folder);
    if (!root.mkpath(QStringLiteral("config")) || !root.mkpath(QStringLiteral("data"))) return nullptr;
    auto delegate = std::make_unique<stashwell::AppDelegate>(
        platform, preferences,
        stashwell::AppDelegate::Options{root.filePath(QStringLiteral("data")), true, true});
    if (!delegate->finishLaunching()) return nullptr;
    return delegate;
}

}  // namespace testsupport
