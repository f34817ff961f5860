#pragma once
// Every platform facility the app stands on, created together by one backend
// (makeLinuxPlatform, or FakePlatform in tests) and handed down to whatever
// needs them. Nothing else creates a backend, and no facility is a
// process-wide singleton.
#include "platform/AccessibilityTree.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DesktopApps.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/HttpClient.h"
#include "platform/KeyGrabber.h"
#include "platform/KeySynthesizer.h"
#include "platform/KeyTap.h"
#include "platform/Keychain.h"
#include "platform/LoginItem.h"
#include "platform/LoopbackServer.h"
#include "platform/ModalState.h"
#include "platform/Notifications.h"
#include "platform/Pasteboard.h"
#include "platform/ProcessList.h"
#include "platform/RemindersStore.h"
#include "platform/ScreenGrabber.h"
#include "platform/ScreenshotSettings.h"
#include "platform/SingleInstance.h"
#include "platform/SoundSettings.h"
#include "platform/StatusItem.h"
#include "platform/SystemLog.h"
#include "platform/TextRecognizer.h"
#include "platform/UpdateController.h"
#include "platform/UserDefaults.h"
#include "platform/WakeMonitor.h"
#include "platform/WorkQueue.h"
#include "platform/Workspace.h"

#include <functional>
#include <memory>

namespace stashwell {

struct Platform {
    // Declared first, so it outlives the dialogs that raise it.
    std::unique_ptr<ModalState> modalState;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<WorkQueues> workQueues;
    std::unique_ptr<Application> application;
    std::unique_ptr<SystemLog> systemLog;
    std::unique_ptr<SingleInstance> singleInstance;
    // The application's own settings file.
    std::unique_ptr<UserDefaults> userDefaults;
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<StatusItem> statusItem;
    std::unique_ptr<Notifications> notifications;
    std::unique_ptr<Pasteboard> pasteboard;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<KeyGrabber> keyGrabber;
    std::unique_ptr<KeySynthesizer> keySynthesizer;
    // Sees every key; lets the synthesizer's own events pass.
    std::unique_ptr<KeyTap> keyTap;
    std::unique_ptr<AccessibilityTrust> accessibility;
    // Other applications' focused text fields, for undoing a paste.
    std::unique_ptr<AccessibilityTree> accessibilityTree;
    std::unique_ptr<Keychain> keychain;
    std::unique_ptr<TextRecognizer> textRecognizer;
    std::unique_ptr<FileSystem> fileSystem;
    std::unique_ptr<ProcessList> processList;
    std::unique_ptr<SoundSettings> soundSettings;
    std::unique_ptr<ScreenshotSettings> screenshotSettings;
    std::unique_ptr<ScreenGrabber> screenGrabber;
    std::unique_ptr<LoginItem> loginItem;
    std::unique_ptr<WakeMonitor> wakeMonitor;
    std::unique_ptr<RemindersStore> remindersStore;
    std::unique_ptr<UpdateController> updateController;  // none in developer builds
    // Requests to Google's calendar and sign-in services.
    std::unique_ptr<HttpClient> http;
    // A new listener for a browser's redirect back to us, one per sign-in.
    std::function<std::unique_ptr<LoopbackServer>()> makeLoopbackServer;
    // The installed applications, the file manager, meeting applications and
    // the browser's profiles.
    std::unique_ptr<DesktopApps> desktopApps;
};

}  // namespace stashwell
