#pragma once
// The real platform: every facility with its Linux backend.
#include "platform/Platform.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace stashwell {

struct LinuxPlatformOptions {
    QStringList arguments;             // this process's command line
    QString executable;                // what the login item starts
    QString configFolder;              // ~/.config/Stashwell: the screenshot settings file lives here
    QString autostartFolder;           // ~/.config/autostart
    QString runtimeFolder;             // $XDG_RUNTIME_DIR, or a private folder of ours
    QString userDefaultsPath;          // the application's settings file
    bool withUpdateController = true;  // false in developer builds
};

// The options for this process from the environment and the command line.
// Needs an existing QApplication.
LinuxPlatformOptions defaultLinuxPlatformOptions();

// The private runtime folder: $XDG_RUNTIME_DIR when it is ours and closed
// to others, else a 0700 folder of ours under the temporary folder; empty
// when neither can be had.
QString privateRuntimeFolder();

// The settings the earlier product (Marrowdeck) kept, read without touching
// its file; none when it has none.
std::optional<QVariantMap> readEarlierProductSettings();

// The one facility a start needs before it knows whether it is the running
// instance. A second start hands its links over with this alone, so it pays
// for no X connection, tray or desktop-file scan.
std::unique_ptr<SingleInstance> makeLinuxSingleInstance(const LinuxPlatformOptions& options);

// Creates every other facility around the single instance. Nothing here
// reads or writes the user's files yet.
Platform makeLinuxPlatform(const LinuxPlatformOptions& options,
                           std::unique_ptr<SingleInstance> singleInstance);

}  // namespace stashwell
