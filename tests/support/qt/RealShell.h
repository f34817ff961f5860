#pragma once
// The real program as the end-to-end tests launch it: the Linux platform
// keeping every file it writes under the test's folder, with the launch kept
// offline, and the application delegate launched over it.
#include <QString>

#include <memory>

#include "app/AppDelegate.h"
#include "foundation/Preferences.h"
#include "platform/Platform.h"

namespace testsupport {

// The Linux platform without the updater, its configuration, autostart
// entry and user defaults under `folder`, set to launch offline.
std::unique_ptr<stashwell::Platform> makeLinuxPlatformIn(const QString& folder);

// The delegate, launched with its data under `folder`; none when the folders
// could not be made or the launch failed.
std::unique_ptr<stashwell::AppDelegate> launchShell(stashwell::Platform& platform,
                                                    stashwell::Preferences& preferences,
                                                    const QString& folder);

}  // namespace testsupport
