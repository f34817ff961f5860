#pragma once
// Every platform facility the shell stands on, created together by the
// backend (makeLinuxPlatform) and handed to the application delegate.
#include "platform/AccessibilityTrust.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/KeyGrabber.h"
#include "platform/KeySynthesizer.h"
#include "platform/LoginItem.h"
#include "platform/ScreenshotSettings.h"
#include "platform/SingleInstance.h"
#include "platform/StatusItem.h"
#include "platform/SystemLog.h"
#include "platform/UpdateController.h"
#include "platform/WakeMonitor.h"
#include "platform/Workspace.h"

#include <memory>

namespace stashwell {

struct Platform {
    std::unique_ptr<Application> application;
    std::unique_ptr<StatusItem> statusItem;
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<SystemLog> systemLog;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<KeyGrabber> keyGrabber;
    std::unique_ptr<KeySynthesizer> keySynthesizer;
    std::unique_ptr<LoginItem> loginItem;
    std::unique_ptr<SingleInstance> singleInstance;
    std::unique_ptr<WakeMonitor> wakeMonitor;
    std::unique_ptr<AccessibilityTrust> accessibility;
    std::unique_ptr<ScreenshotSettings> screenshotSettings;
    std::unique_ptr<UpdateController> updateController;  // none in developer builds
};

}  // namespace stashwell
