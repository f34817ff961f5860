#pragma once
// A Platform made of fakes, with typed handles on each so tests can steer
// them after the Platform has been handed over.
#include "platform/Platform.h"
#include "platform/fake/FakeAccessibilityTrust.h"
#include "platform/fake/FakeApplication.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeKeyGrabber.h"
#include "platform/fake/FakeKeySynthesizer.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeScreenshotSettings.h"
#include "platform/fake/FakeSingleInstance.h"
#include "platform/fake/FakeStatusItem.h"
#include "platform/fake/FakeSystemLog.h"
#include "platform/fake/FakeUpdateController.h"
#include "platform/fake/FakeWakeMonitor.h"
#include "platform/fake/FakeWorkspace.h"

namespace stashwell {

struct FakePlatform {
    // withUpdateController false gives the platform of a developer build.
    explicit FakePlatform(bool withUpdateController = true);

    Platform platform;
    FakeApplication* application;
    FakeStatusItem* statusItem;
    FakeDialogs* dialogs;
    FakeSystemLog* systemLog;
    FakeWorkspace* workspace;
    FakeKeyGrabber* keyGrabber;
    FakeKeySynthesizer* keySynthesizer;
    FakeLoginItem* loginItem;
    FakeSingleInstance* singleInstance;
    FakeWakeMonitor* wakeMonitor;
    FakeAccessibilityTrust* accessibility;
    FakeScreenshotSettings* screenshotSettings;
    FakeUpdateController* updateController;  // null without one
};

}  // namespace stashwell
