/*
 * Drives the palette's status with a fake clock and fake defaults and counts its change signals
 * with spies. A setter must announce a changed value once and stay silent when the same value
 * comes again. A toast expires by the clock, and the answer about the screenshot set-up combines
 * stored preferences with a value set on the status itself.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "palette/PaletteStatus.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeUserDefaults.h"

namespace stashwell {
namespace {

struct Status {
    // Members are built in the order they are declared and the later ones are handed the earlier
    // ones, so defaults must come before preferences, and status last.
    FakeUserDefaults defaults;
    Preferences preferences{defaults};
    FakeClock clock;
    PaletteStatus status{clock, preferences};
};

TEST(PaletteStatusTest, EachValueIsAnnouncedOnlyWhenItChanges) {
    Status s;
    QSignalSpy target(&s.status, &PaletteStatus::targetAppChanged);
    QSignalSpy trusted(&s.status, &PaletteStatus::accessibilityTrustedChanged);
    QSignalSpy thumbnail(&s.status, &PaletteStatus::screenshotThumbnailOnChanged);

    s.status.setTargetApp(QString("Firefox"), QString("firefox"));
    s.status.setTargetApp(QString("Firefox"), QString("firefox"));
    EXPECT_EQ(target.count(), 1);
    s.status.setTargetApp(QString("Firefox"), std::nullopt);
    EXPECT_EQ(target.count(), 2) << "the identifier alone changed";
    EXPECT_EQ(s.status.targetAppName(), QString("Firefox"));
    EXPECT_EQ(s.status.targetAppBundleID(), std::nullopt);

    s.status.setAccessibilityTrusted(true);
    s.status.setAccessibilityTrusted(true);
    EXPECT_EQ(trusted.count(), 1);
    s.status.setScreenshotThumbnailOn(true);  // as it starts
    EXPECT_EQ(thumbnail.count(), 0);
    s.status.setScreenshotThumbnailOn(false);
    EXPECT_EQ(thumbnail.count(), 1);
}

TEST(PaletteStatusTest, TheToastShowsForItsTimeAndTheSameTextAgainRestartsItQuietly) {
    Status s;
    QSignalSpy toast(&s.status, &PaletteStatus::toastChanged);
    s.status.showToast("Copied");
    s.clock.advance(1);
    s.status.showToast("Copied");
    EXPECT_EQ(toast.count(), 1);
    // The second call came 1 s after the first, so this point lies toastSeconds + 0.9 after the
    // first call but 0.1 s short of the end of the restarted time. Had the repeat not restarted
    // it, the toast would be gone here. The next 0.2 s pass the end, and the clearing is the
    // second signal.
    s.clock.advance(PaletteStatus::toastSeconds - 0.1);
    EXPECT_EQ(s.status.toast(), QString("Copied"));
    s.clock.advance(0.2);
    EXPECT_EQ(s.status.toast(), std::nullopt);
    EXPECT_EQ(toast.count(), 2);
}

TEST(PaletteStatusTest, TheScreenshotSetUpIsNeededUntilEverythingIsSetOrTheOfferIsDismissed) {
    struct {
        bool importOn;
        bool trashOn;
        bool thumbnailOn;
        bool dismissed;
        bool needed;
    } cases[] = {
        {true, true, false, false, false}, {false, true, false, false, true},
        {true, false, false, false, true}, {true, true, true, false, true},
        {false, false, true, true, false},
    };
    // Set-up is needed while import is off, trashing is off or the thumbnail is on, unless the
    // offer was dismissed. The last row leaves all three unset and dismissal alone decides.
    for (const auto& c : cases) {
        Status s;
        s.preferences.set(pref::screenshotImportEnabled, c.importOn);
        s.preferences.set(pref::trashScreenshotsAfterImport, c.trashOn);
        s.preferences.set(pref::screenshotSetupDismissed, c.dismissed);
        s.status.setScreenshotThumbnailOn(c.thumbnailOn);
        EXPECT_EQ(s.status.needsScreenshotSetup(), c.needed)
            << c.importOn << c.trashOn << c.thumbnailOn << c.dismissed;
    }
}

}  // namespace
}  // namespace stashwell
