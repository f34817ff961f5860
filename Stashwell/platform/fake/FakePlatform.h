#pragma once
// A Platform made of fakes, with typed handles on each so tests can steer
// them after the Platform has been handed over.
#include "platform/Platform.h"
#include "platform/fake/FakeAccessibilityTree.h"
#include "platform/fake/FakeAccessibilityTrust.h"
#include "platform/fake/FakeApplication.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDesktopApps.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeFileSystem.h"
#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeKeyGrabber.h"
#include "platform/fake/FakeKeySynthesizer.h"
#include "platform/fake/FakeKeyTap.h"
#include "platform/fake/FakeKeychain.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeLoopbackServer.h"
#include "platform/fake/FakeNotifications.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeProcessList.h"
#include "platform/fake/FakeRemindersStore.h"
#include "platform/fake/FakeScreenGrabber.h"
#include "platform/fake/FakeScreenshotSettings.h"
#include "platform/fake/FakeSingleInstance.h"
#include "platform/fake/FakeSoundSettings.h"
#include "platform/fake/FakeStatusItem.h"
#include "platform/fake/FakeSystemLog.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeUpdateController.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWakeMonitor.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/InlineWorkQueues.h"

namespace stashwell {

struct FakePlatform {
    // withUpdateController false gives the platform of a developer build.
    explicit FakePlatform(bool withUpdateController = true);

    Platform platform;
    ModalState* modalState;
    FakeClock* clock;
    InlineWorkQueues* workQueues;
    FakeApplication* application;
    FakeSystemLog* systemLog;
    FakeSingleInstance* singleInstance;
    FakeUserDefaults* userDefaults;
    FakeDialogs* dialogs;
    FakeStatusItem* statusItem;
    FakeNotifications* notifications;
    FakePasteboard* pasteboard;
    FakeWorkspace* workspace;
    FakeKeyGrabber* keyGrabber;
    FakeKeySynthesizer* keySynthesizer;
    FakeKeyTap* keyTap;
    FakeAccessibilityTrust* accessibility;
    FakeAccessibilityTree* accessibilityTree;
    FakeKeychain* keychain;
    FakeTextRecognizer* textRecognizer;
    FakeFileSystem* fileSystem;
    FakeProcessList* processList;
    FakeSoundSettings* soundSettings;
    FakeScreenshotSettings* screenshotSettings;
    FakeScreenGrabber* screenGrabber;
    FakeLoginItem* loginItem;
    FakeWakeMonitor* wakeMonitor;
    FakeRemindersStore* remindersStore;
    FakeUpdateController* updateController;  // null without one
    FakeHttpClient* http;
    FakeDesktopApps* desktopApps;
    // The listeners made for sign-ins, in order.
    QList<FakeLoopbackServer*> loopbackServers;
};

}  // namespace stashwell
