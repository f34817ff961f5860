#include "platform/fake/FakePlatform.h"

namespace stashwell {
namespace {

template <typename Fake, typename Interface, typename... Args>
Fake* install(std::unique_ptr<Interface>& slot, Args&&... args) {
    auto fake = std::make_unique<Fake>(std::forward<Args>(args)...);
    Fake* handle = fake.get();
    slot = std::move(fake);
    return handle;
}

}  // namespace

FakePlatform::FakePlatform(bool withUpdateController)
    : modalState(install<ModalState>(platform.modalState)),
      clock(install<FakeClock>(platform.clock)),
      workQueues(install<InlineWorkQueues>(platform.workQueues)),
      application(install<FakeApplication>(platform.application)),
      systemLog(install<FakeSystemLog>(platform.systemLog)),
      singleInstance(install<FakeSingleInstance>(platform.singleInstance)),
      userDefaults(install<FakeUserDefaults>(platform.userDefaults)),
      dialogs(install<FakeDialogs>(platform.dialogs, *modalState)),
      statusItem(install<FakeStatusItem>(platform.statusItem)),
      notifications(install<FakeNotifications>(platform.notifications)),
      pasteboard(install<FakePasteboard>(platform.pasteboard)),
      workspace(install<FakeWorkspace>(platform.workspace)),
      keyGrabber(install<FakeKeyGrabber>(platform.keyGrabber)),
      keySynthesizer(install<FakeKeySynthesizer>(platform.keySynthesizer)),
      keyTap(install<FakeKeyTap>(platform.keyTap)),
      accessibility(install<FakeAccessibilityTrust>(platform.accessibility)),
      accessibilityTree(install<FakeAccessibilityTree>(platform.accessibilityTree)),
      keychain(install<FakeKeychain>(platform.keychain)),
      textRecognizer(install<FakeTextRecognizer>(platform.textRecognizer)),
      fileSystem(install<FakeFileSystem>(platform.fileSystem)),
      processList(install<FakeProcessList>(platform.processList)),
      soundSettings(install<FakeSoundSettings>(platform.soundSettings)),
      screenshotSettings(install<FakeScreenshotSettings>(platform.screenshotSettings)),
      screenGrabber(install<FakeScreenGrabber>(platform.screenGrabber)),
      loginItem(install<FakeLoginItem>(platform.loginItem)),
      wakeMonitor(install<FakeWakeMonitor>(platform.wakeMonitor)),
      remindersStore(install<FakeRemindersStore>(platform.remindersStore)),
      updateController(withUpdateController ? install<FakeUpdateController>(platform.updateController)
                                            : nullptr),
      http(install<FakeHttpClient>(platform.http)),
      desktopApps(install<FakeDesktopApps>(platform.desktopApps)) {
    platform.makeLoopbackServer = [this] {
        auto server = std::make_unique<FakeLoopbackServer>();
        loopbackServers.append(server.get());
        return server;
    };
}

}  // namespace stashwell
