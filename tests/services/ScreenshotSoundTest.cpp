/*
 * Checks that ScreenshotSilencer mutes the alert volume and event sounds for a shot and brings the
 * earlier state back. begin() saves the volume in the settings and mutes; the restore follows the
 * end of the shot, the tool's disappearance or a time limit. As the saved values live in the
 * settings, a restore can also work from them alone.
 */
#include "services/ScreenshotSound.h"

#include "foundation/PreferenceKeys.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeSoundSettings.h"
#include "platform/fake/FakeUserDefaults.h"

#include <gtest/gtest.h>

namespace stashwell {
namespace {

class ScreenshotSilencerTest : public ::testing::Test {
protected:
    ScreenshotSilencerTest() { silencer.enabled = true; }
    FakeUserDefaults defaults;
    FakeSoundSettings sounds;
    FakeClock clock;
    // Read anew on each check, so a test can open or close the tool at any point.
    bool toolRunning = true;
    ScreenshotSilencer silencer{defaults, sounds, clock, [this](double) { return toolRunning; }};
};

TEST_F(ScreenshotSilencerTest, MutesForAShotAndRestoresAfterTheImport) {
    silencer.begin();
    EXPECT_EQ(sounds.volume, 0);
    EXPECT_EQ(sounds.sounds, false);
    sounds.volume = 30;  // the second shortcut must not save the muted state
    silencer.begin();
    EXPECT_EQ(defaults.value(stored::silentScreenshotsPreviousAlertVolume.key).toInt(), 50);
    silencer.screenshotEnded();
    // The restore waits a little after the end: still muted at 1.4 s, back at 1.6 s.
    clock.advance(1.4);
    EXPECT_EQ(sounds.sounds, false);
    clock.advance(0.2);
    EXPECT_EQ(sounds.volume, 50);
    EXPECT_EQ(sounds.sounds, true);
    EXPECT_FALSE(defaults.value(stored::silentScreenshotsMutedNow.key).toBool());
}

TEST_F(ScreenshotSilencerTest, RestoresWhenTheToolIsGoneOrAfterTenMinutes) {
    toolRunning = false;
    silencer.begin();
    clock.advance(2.0);
    EXPECT_EQ(sounds.volume, 0);
    clock.advance(0.5 + 0.5);  // first tick after 2 s, then 0.5 s
    EXPECT_EQ(sounds.volume, 50);

    toolRunning = true;
    silencer.begin();
    // With the tool running, the mute holds at 600 s and is lifted by 601 s.
    clock.advance(600);
    EXPECT_EQ(sounds.volume, 0);
    clock.advance(1.0);
    EXPECT_EQ(sounds.volume, 50);
}

// No begin() here: restore() relies on the stored values alone. 0 is a real volume and stays 0, a
// missing or unreadable value becomes 75, and 250 is cut to 100.
TEST_F(ScreenshotSilencerTest, ASavedVolumeOfZeroComesBackAsZero) {
    struct Case {
        QVariant saved;
        int restored;
    } cases[] = {{0, 0}, {42, 42}, {QVariant(), 75}, {QStringLiteral("loud"), 75}, {250, 100}};
    for (const Case& c : cases) {
        defaults.setValue(stored::silentScreenshotsMutedNow.key, true);
        defaults.setValue(stored::silentScreenshotsPreviousAlertVolume.key, c.saved);
        sounds.volume = 0;
        silencer.restore();
        EXPECT_EQ(sounds.volume, c.restored) << c.saved.toString().toStdString();
    }
}

TEST_F(ScreenshotSilencerTest, DisabledShortcutsChangeNothingButAnEndStillRestores) {
    silencer.begin();
    // Switched off in mid-shot. The next begin() is ignored, but the end must still undo the mute
    // already made.
    silencer.enabled = false;
    silencer.begin();
    silencer.screenshotEnded();
    clock.advance(1.5);
    EXPECT_EQ(sounds.volume, 50);
    const int writes = sounds.volumeWrites;
    silencer.begin();
    EXPECT_EQ(sounds.volumeWrites, writes);
}

// With no volume to read, none may be written, either when muting or when restoring.
TEST_F(ScreenshotSilencerTest, DesktopsWithoutAnAlertVolumeOnlySwitchEventSounds) {
    sounds.volume.reset();
    silencer.begin();
    EXPECT_EQ(sounds.sounds, false);
    silencer.restore();
    EXPECT_EQ(sounds.sounds, true);
    EXPECT_EQ(sounds.volumeWrites, 0);
}

// The first call finds the sounds muted and restores the saved 60. The second returns false and
// leaves a volume of 0 alone, since by then it may be the user's own setting.
TEST_F(ScreenshotSilencerTest, TheLaunchRepairRunsOnce) {
    sounds.volume = 0;
    sounds.sounds = false;
    defaults.setValue(stored::silentScreenshotsPreviousAlertVolume.key, 60);
    EXPECT_TRUE(silencer.migrate());
    EXPECT_EQ(sounds.volume, 60);
    EXPECT_EQ(sounds.sounds, true);
    sounds.volume = 0;
    sounds.sounds = false;
    EXPECT_FALSE(silencer.migrate());
    EXPECT_EQ(sounds.volume, 0);
}

}  // namespace
}  // namespace stashwell
