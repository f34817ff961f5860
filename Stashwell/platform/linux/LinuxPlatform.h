#pragma once
// The real platform: every facility with its Linux backend.
#include "platform/Platform.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace stashwell {

struct LinuxPlatformOptions {
    QStringList arguments;         // this process's command line
    QString executable;            // what the login item starts
    QString configFolder;          // ~/.config/Stashwell: the screenshot settings file lives here
    QString autostartFolder;       // ~/.config/autostart
    QString runtimeFolder;         // $XDG_RUNTIME_DIR, or a private folder of ours
    QString userDefaultsPath;      // the application's settings file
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

// Creates every facility. Nothing here reads or writes the user's files yet:
// a second start that only hands its links over leaves them alone.
Platform makeLinuxPlatform(const LinuxPlatformOptions& options);

}  // namespace stashwell
