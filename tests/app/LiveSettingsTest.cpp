#include <gtest/gtest.h>

#include <QMenu>

#include "ControllerRig.h"
#include "app/LiveSettings.h"
#include "support/qt/OfflineGoogle.h"

using namespace stashwell;

namespace {

// LiveSettings alone, with the services and controllers it reconfigures
// built on the rig and a fake of the palette's panel.
struct Live : testsupport::ControllerRig {
    Live() {
        live = std::make_unique<LiveSettings>(LiveSettings::Dependencies{
            prefs, clock, *gestures, *screenshots, capture, panel, *statusMenu, upkeep, calendar, meetings});
        live->subscribeMeetingAlerts();
        live->subscribeSilentScreenshots();
        live->subscribe();
    }
    ~Live() { live.reset(); }

    stashwell::InlineWorkQueue upkeepQueue;
    stashwell::HistoryUpkeep upkeep{*repository, images, prefs, clock, upkeepQueue};
    testsupport::OfflineGoogle google;
    stashwell::GoogleCalendarService calendar{google.backends(*fake.keychain, *fake.userDefaults, clock)};
    stashwell::MeetingLinkOpener links{*fake.workspace};
    stashwell::MeetingNotifier meetings{stashwell::MeetingNotifier::Dependencies{
        calendar, prefs, *fake.notifications, clock, nullptr, links}};
    std::unique_ptr<PasteController> paste = makePaste();
    std::unique_ptr<ScreenshotController> screenshots = makeScreenshots();
    std::unique_ptr<KeyGestureController> gestures = makeGestures(*paste, *screenshots);
    std::unique_ptr<StatusMenuController> statusMenu = makeStatusMenu();
    std::unique_ptr<LiveSettings> live;
};

}  // namespace

TEST(LiveSettingsTest, AppearanceRedrawsThePanelAndCaptureRebuildsTheMenu) {
    Live f;
    f.statusMenu->createStatusItem();
    f.prefs.set(pref::appearance, AppearancePreference::dark);
    EXPECT_EQ(f.panel.appearanceChanges, 1);
    f.prefs.set(pref::captureEnabled, false);
    EXPECT_EQ(f.fake.statusItem->menu()->actions().at(2)->text(), "Resume Capture");
}

TEST(LiveSettingsTest, RetentionLimitsPruneOnceAfterAQuietSecond) {
    Live f;
    for (int i = 0; i < 5; ++i) f.recordText("text " + std::to_string(i));
    f.prefs.set(pref::retentionDays, qint64(0));
    f.settle(0.5);
    f.prefs.set(pref::maxItems, qint64(2));
    f.settle(0.9);
    EXPECT_EQ(f.repository->itemCount(), 5);
    f.settle(0.2);
    EXPECT_EQ(f.repository->itemCount(), 2);
}

TEST(LiveSettingsTest, KeySettingsReachTheInterceptorOnTheNextTurn) {
    Live f;
    f.prefs.set(pref::undoPaste, true);
    EXPECT_FALSE(f.interceptor.undoEnabled);
    f.settle();
    EXPECT_TRUE(f.interceptor.undoEnabled);
    f.prefs.set(pref::undoPaste, false);
    f.settle();
    EXPECT_FALSE(f.interceptor.undoEnabled);
    EXPECT_FALSE(f.pasteUndo.enabled);
}
