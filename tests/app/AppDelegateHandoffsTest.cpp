/*
 * Plays the part of screenshot and download capture by calling the callbacks it hands over to the
 * application delegate, so no watcher has to notice a real file. A test launches its own shell,
 * fires the callbacks in the order the case needs, then reads the outcome from the pasteboard, the
 * log, the time-saved counts and the delegate. For a screenshot file, the boolean from
 * onFreshScreenshotFile says whether it was copied and is passed on to onFreshScreenshot. The last
 * test covers the settings actions on the model.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "ShellFixture.h"
#include "platform/Pasteboard.h"
#include "services/TimeSavedTracker.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

struct Shell : ShellFixture {
    // ASSERT_TRUE cannot be used in a constructor, so a failed launch is recorded here and the
    // test body still runs.
    Shell() { EXPECT_TRUE(launch()); }
};

}  // namespace

TEST(AppDelegateHandoffsTest, ScreenshotFileIsCopiedOnceAndCountedOnce) {
    Shell f;
    const auto item = f.imageItem("s", "s.png", marrowdeck::ItemSource::screenshotFolder);
    const bool copied = f.capture->callbacks.onFreshScreenshotFile(f.png(), "png");
    EXPECT_TRUE(copied);
    // Taken after the first copy, so the later comparison sees only what onFreshScreenshot writes.
    // With copied true it must add nothing.
    const auto writes = f.pasteboard.writeCount;
    EXPECT_EQ(f.delegate->screenshotClipboardChange(), f.pasteboard.changeCount());
    f.capture->callbacks.onFreshScreenshot(item, copied);
    EXPECT_EQ(f.pasteboard.writeCount, writes);
    EXPECT_EQ(f.model().timeSaved().count(TimeSavedTracker::Event::screenshot), 1);
    EXPECT_EQ(f.log.count("[screenshots] copied new screenshot to clipboard"), 1);
}

TEST(AppDelegateHandoffsTest, WithCopyingOffNothingIsWrittenButTheScreenshotIsRemembered) {
    Shell f;
    f.prefs.set(pref::copyScreenshotsToClipboard, false);
    const auto item = f.imageItem("s", "s.png", marrowdeck::ItemSource::screenshotFolder);
    EXPECT_FALSE(f.capture->callbacks.onFreshScreenshotFile(f.png(), "png"));
    f.capture->callbacks.onFreshScreenshot(item, false);
    f.capture->callbacks.onScreenshotReady(item);
    EXPECT_EQ(f.pasteboard.writeCount, 0);
    EXPECT_FALSE(f.delegate->screenshotClipboardChange());
    EXPECT_EQ(f.delegate->lastScreenshot()->id, item.id);
}

TEST(AppDelegateHandoffsTest, ScreenshotTakenToTheClipboardNotesTheChangeCount) {
    Shell f;
    // The delegate did not write this content, yet it must still note the change count that is
    // current when the callback arrives.
    f.pasteboard.copyTextFromElsewhere("something");
    const auto item = f.imageItem("c", "c.png", marrowdeck::ItemSource::screenshotClipboard);
    f.capture->callbacks.onScreenshotReady(item);
    EXPECT_EQ(f.delegate->screenshotClipboardChange(), f.pasteboard.changeCount());
    EXPECT_TRUE(f.capture->calls.contains("silencerScreenshotEnded"));
    EXPECT_TRUE(f.capture->calls.contains("landingFinish"));
}

TEST(AppDelegateHandoffsTest, FreshDownloadLandsOnTheClipboard) {
    Shell f;
    const auto item = f.imageItem("d");
    f.capture->callbacks.onFreshDownload(item, f.capture->imagesFolder + "/img.png");
    EXPECT_TRUE(f.pasteboard.data(PasteboardType::png));
    EXPECT_EQ(f.model().timeSaved().count(TimeSavedTracker::Event::download), 1);
    EXPECT_EQ(f.log.count("[downloads] copied downloaded image to clipboard"), 1);
}

TEST(AppDelegateHandoffsTest, SettingsActionsClearAndCountEverything) {
    Shell f;
    auto item = f.imageItem("p");
    // One of the two items is pinned, so a count of 0 after clearing shows that pins do not
    // protect an item here.
    item.isPinned = true;
    f.repository().recordItem(item);
    f.repository().recordItem(
        marrowdeck::ClipboardItem::textItem("t", std::nullopt, std::nullopt, std::chrono::system_clock::now()));
    EXPECT_EQ(f.model().settingsActions.itemCount(), 2);
    f.model().settingsActions.clearHistory();
    EXPECT_EQ(f.model().settingsActions.itemCount(), 0);
    EXPECT_TRUE(f.capture->deleted.contains("img.png"));
    f.capture->watcherError = "no folder";
    EXPECT_EQ(f.model().settingsActions.screenshotStatus(), QString("no folder"));
}
