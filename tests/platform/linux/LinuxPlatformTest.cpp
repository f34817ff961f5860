#include "platform/linux/LinuxPlatform.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace stashwell {
namespace {

struct EnvironmentVariable {
    QByteArray name, saved;
    bool wasSet;
    EnvironmentVariable(const char* variable, const QByteArray& value)
        : name(variable), saved(qgetenv(variable)), wasSet(qEnvironmentVariableIsSet(variable)) {
        qputenv(variable, value);
    }
    ~EnvironmentVariable() {
        if (wasSet)
            qputenv(name.constData(), saved);
        else
            qunsetenv(name.constData());
    }
};

TEST(LinuxPlatformTest, EveryFacilityExistsAndDeveloperBuildsHaveNoUpdates) {
    QTemporaryDir folder;
    LinuxPlatformOptions options;
    options.arguments = {"stashwell", "--login-item"};
    options.executable = "/usr/bin/stashwell";
    options.configFolder = folder.filePath("config/Stashwell");
    options.autostartFolder = folder.filePath("config/autostart");
    options.runtimeFolder = folder.path();
    options.userDefaultsPath = folder.filePath("config/Stashwell/preferences.json");
    for (bool updates : {true, false}) {
        options.withUpdateController = updates;
        const Platform platform = makeLinuxPlatform(options, makeLinuxSingleInstance(options));
        EXPECT_TRUE(platform.modalState && platform.clock && platform.workQueues && platform.application &&
                    platform.systemLog && platform.singleInstance && platform.userDefaults &&
                    platform.dialogs && platform.statusItem && platform.notifications &&
                    platform.pasteboard && platform.workspace && platform.keyGrabber &&
                    platform.keySynthesizer && platform.accessibility && platform.accessibilityTree &&
                    platform.keychain && platform.screenGrabber && platform.textRecognizer &&
                    platform.fileSystem && platform.processList && platform.soundSettings &&
                    platform.screenshotSettings && platform.loginItem && platform.wakeMonitor);
        EXPECT_EQ(platform.updateController != nullptr, updates);
        // Updates come from the package manager: there is nothing to check in the app.
        if (platform.updateController) {
            EXPECT_FALSE(platform.updateController->canCheck());
        }
        EXPECT_TRUE(platform.loginItem->launchedAsLoginItem());
    }
}

TEST(LinuxPlatformTest, DefaultOptionsFollowTheXdgFolders) {
    QTemporaryDir folder;
    EnvironmentVariable config("XDG_CONFIG_HOME", folder.filePath("cfg").toUtf8());
    const LinuxPlatformOptions options = defaultLinuxPlatformOptions();
    EXPECT_EQ(options.configFolder, folder.filePath("cfg/Stashwell"));
    EXPECT_EQ(options.autostartFolder, folder.filePath("cfg/autostart"));
    EXPECT_FALSE(options.executable.isEmpty());
}

TEST(LinuxPlatformTest, ARuntimeFolderOthersCanEnterIsReplacedByAPrivateOne) {
    QTemporaryDir open, tmp;
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    EnvironmentVariable runtime("XDG_RUNTIME_DIR", open.path().toUtf8());
    EnvironmentVariable tmpdir("TMPDIR", tmp.path().toUtf8());
    const QString chosen = privateRuntimeFolder();
    EXPECT_EQ(chosen, QDir(tmp.path()).filePath(QStringLiteral("stashwell-%1").arg(::getuid())));

    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0700), 0);
    EXPECT_EQ(privateRuntimeFolder(), open.path());
}

TEST(LinuxPlatformTest, AFallbackFolderThatIsNotPrivateIsNotUsed) {
    QTemporaryDir open, tmp;
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    EnvironmentVariable runtime("XDG_RUNTIME_DIR", open.path().toUtf8());
    EnvironmentVariable tmpdir("TMPDIR", tmp.path().toUtf8());
    // Someone prepared the fallback name in advance, open to all.
    const QString planted = QDir(tmp.path()).filePath(QStringLiteral("stashwell-%1").arg(::getuid()));
    ASSERT_EQ(::mkdir(QFile::encodeName(planted).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(planted).constData(), 0777), 0);
    EXPECT_EQ(privateRuntimeFolder(), QString());
}

}  // namespace
}  // namespace stashwell
