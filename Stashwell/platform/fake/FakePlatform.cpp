#include "platform/fake/FakePlatform.h"

namespace stashwell {
namespace {

template <typename Fake, typename Interface>
Fake* install(std::unique_ptr<Interface>& slot) {
    auto fake = std::make_unique<Fake>();
    Fake* handle = fake.get();
    slot = std::move(fake);
    return handle;
}

}  // namespace

FakePlatform::FakePlatform(bool withUpdateController)
    : application(install<FakeApplication>(platform.application)),
      statusItem(install<FakeStatusItem>(platform.statusItem)),
      dialogs(install<FakeDialogs>(platform.dialogs)),
      systemLog(install<FakeSystemLog>(platform.systemLog)),
      workspace(install<FakeWorkspace>(platform.workspace)),
      keyGrabber(install<FakeKeyGrabber>(platform.keyGrabber)),
      keySynthesizer(install<FakeKeySynthesizer>(platform.keySynthesizer)),
      loginItem(install<FakeLoginItem>(platform.loginItem)),
      singleInstance(install<FakeSingleInstance>(platform.singleInstance)),
      wakeMonitor(install<FakeWakeMonitor>(platform.wakeMonitor)),
      accessibility(install<FakeAccessibilityTrust>(platform.accessibility)),
      screenshotSettings(install<FakeScreenshotSettings>(platform.screenshotSettings)),
      updateController(withUpdateController ? install<FakeUpdateController>(platform.updateController)
                                            : nullptr) {}

}  // namespace stashwell
