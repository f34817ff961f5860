#include <gtest/gtest.h>

#include <cerrno>

#include "ControllerRig.h"
#include "ShellFixture.h"
#include "app/KeyGestureController.h"
#include "app/ScreenshotController.h"
#include "markup/MarkupEditor.h"
#include "platform/Pasteboard.h"
#include "services/CaptureCoordinator.h"
#include "services/HistoryUpkeep.h"
#include "services/ScreenshotProcess.h"
#include "services/TimeSavedTracker.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

struct Shell : ShellFixture {
    Shell() {
        fake.accessibility->trusted = true;
        EXPECT_TRUE(launch());
    }
    ScreenshotController& screenshots() const { return *delegate->screenshots(); }
    CaptureCoordinator& capture() const { return *delegate->capture(); }
    marrowdeck::ClipboardItem screenshot(
        marrowdeck::ItemSource source = marrowdeck::ItemSource::screenshotFolder) {
        auto item = imageItem("shot", "shot.png", source);
        repository().recordItem(item);
        return item;
    }
    // The capture services report a screenshot in the history.
    void screenshotArrives(const marrowdeck::ClipboardItem& item) { emit capture().screenshotReady(item); }
    void recognizes(const QString& text) { fake.textRecognizer->setTexts({text}); }
};

const RunningApplication editor{7, "org.gnome.TextEditor", "Text Editor", "x", 1};

}  // namespace

TEST(ScreenshotControllerTest, ScreenshotFileIsCopiedOnceAndCountedOnce) {
    Shell f;
    const auto item = f.imageItem("s", "s.png", marrowdeck::ItemSource::screenshotFolder);
    const bool copied = f.screenshots().copyFreshScreenshotFile(f.png(), "png");
    EXPECT_TRUE(copied);
    const auto writes = f.pasteboard.writeCount;
    EXPECT_EQ(f.screenshots().screenshotClipboardChange(), f.pasteboard.changeCount());
    emit f.capture().freshScreenshotImported(item, copied);
    EXPECT_EQ(f.pasteboard.writeCount, writes);
    EXPECT_EQ(f.delegate->timeSaved()->count(TimeSavedTracker::Event::screenshot), 1);
    EXPECT_EQ(f.log.count("[screenshots] copied new screenshot to clipboard"), 1);
}

TEST(ScreenshotControllerTest, WithCopyingOffNothingIsWrittenButTheScreenshotIsRemembered) {
    Shell f;
    f.prefs.set(pref::copyScreenshotsToClipboard, false);
    const auto item = f.imageItem("s", "s.png", marrowdeck::ItemSource::screenshotFolder);
    EXPECT_FALSE(f.screenshots().copyFreshScreenshotFile(f.png(), "png"));
    emit f.capture().freshScreenshotImported(item, false);
    f.screenshotArrives(item);
    EXPECT_EQ(f.pasteboard.writeCount, 0);
    EXPECT_FALSE(f.screenshots().screenshotClipboardChange());
    EXPECT_EQ(f.screenshots().lastScreenshot()->id, item.id);
}

TEST(ScreenshotControllerTest, AScreenshotTakenToTheClipboardEndsTheLandingAndTheMutedShutter) {
    Shell f;
    f.prefs.set(pref::silentScreenshots, true);
    f.prefs.set(pref::screenshotImportEnabled, true);
    emit f.delegate->interceptor().screenshotShortcutPressed(false);
    EXPECT_EQ(f.fake.soundSettings->sounds, false);  // the shutter is quiet
    f.pasteboard.copyTextFromElsewhere("something");
    bool continued = false;
    ASSERT_TRUE(f.delegate->gestures()->deferPaste([&] { continued = true; }));
    f.screenshotArrives(f.imageItem("c", "c.png", marrowdeck::ItemSource::screenshotClipboard));
    EXPECT_EQ(f.screenshots().screenshotClipboardChange(), f.pasteboard.changeCount());
    EXPECT_TRUE(continued);  // the held-back paste goes on
    f.settle(2);
    EXPECT_EQ(f.fake.soundSettings->sounds, true);
}

TEST(ScreenshotControllerTest, FreshDownloadLandsOnTheClipboard) {
    Shell f;
    const auto item = f.imageItem("d");
    emit f.capture().freshDownloadImported(item, f.imagesFolder() + "/img.png");
    EXPECT_TRUE(f.pasteboard.data(PasteboardType::png));
    EXPECT_EQ(f.delegate->timeSaved()->count(TimeSavedTracker::Event::download), 1);
    EXPECT_EQ(f.log.count("[downloads] copied downloaded image to clipboard"), 1);
}

TEST(ScreenshotControllerTest, TheSettingsClearAndCountEverythingAndReadTheWatcherStatus) {
    Shell f;
    auto item = f.imageItem("p");
    item.isPinned = true;
    f.repository().recordItem(item);
    f.repository().recordItem(marrowdeck::ClipboardItem::textItem("t", std::nullopt, std::nullopt,
                                                                  std::chrono::system_clock::now()));
    EXPECT_EQ(f.delegate->upkeep()->itemCount(), 2);
    f.delegate->upkeep()->clearEverything();
    f.settle();
    EXPECT_EQ(f.delegate->upkeep()->itemCount(), 0);
    EXPECT_FALSE(QFile::exists(f.imagesFolder() + "/img.png"));
    f.prefs.set(pref::screenshotImportEnabled, true);
    f.prefs.set(pref::screenshotFolderPath, std::optional<QString>("/nowhere"));
    f.settle();
    ASSERT_TRUE(f.delegate->screenshots()->screenshotStatus());
    EXPECT_TRUE(f.delegate->screenshots()->screenshotStatus()->startsWith("Stashwell can't read /nowhere."));
}

TEST(ScreenshotControllerTest, ScreenshotTextStaysArmedForAtLeastThreeSeconds) {
    Shell f;
    f.prefs.set(pref::markupWindowSeconds, qint64(1));
    EXPECT_FALSE(f.screenshots().isScreenshotTextArmed());
    f.screenshotArrives(f.screenshot());
    EXPECT_TRUE(f.screenshots().isScreenshotTextArmed());
    f.settle(2.9);
    EXPECT_TRUE(f.screenshots().isScreenshotTextArmed());
    f.settle(0.2);
    EXPECT_FALSE(f.screenshots().isScreenshotTextArmed());
}

TEST(ScreenshotControllerTest, ScreenshotTextPastesRecognisedTextThenTheImageReturns) {
    Shell f;
    f.fake.workspace->front = editor;
    const auto shot = f.screenshot();
    f.screenshotArrives(shot);
    f.recognizes("token sk_live_123");
    emit f.delegate->interceptor().screenshotTextKeyPressed();
    ASSERT_TRUE(f.waitFor([&] { return f.pasteboard.text() == QString("token sk_live_123"); }));
    EXPECT_EQ(f.repository().item(shot.id)->ocrText, std::optional<std::string>("token sk_live_123"));
    EXPECT_EQ(f.fake.keySynthesizer->posted.size(), 1);
    EXPECT_EQ(f.delegate->timeSaved()->count(TimeSavedTracker::Event::screenshotText), 1);
    f.settle(0.6);
    EXPECT_TRUE(f.pasteboard.data(PasteboardType::png));
    EXPECT_EQ(f.screenshots().screenshotClipboardChange(), f.pasteboard.changeCount());
}

TEST(ScreenshotControllerTest, ScreenshotTextEdgeCases) {
    {  // nothing recognised: beep and a log line
        Shell f;
        f.screenshotArrives(f.screenshot());
        f.screenshots().pasteScreenshotText();
        ASSERT_TRUE(f.waitFor([&] { return f.fake.application->beepCount == 1; }));
        EXPECT_EQ(f.log.count("[screenshots] Ctrl+Shift+V: no text found in the screenshot"), 1);
    }
    {  // another application came to the front while the text was being read
        Shell f;
        f.fake.workspace->front = RunningApplication{1, "a", "A", "a", 1};
        f.screenshotArrives(f.screenshot());
        f.recognizes("text");
        f.screenshots().pasteScreenshotText();
        f.fake.workspace->front = RunningApplication{2, "b", "B", "b", 2};
        const QString id = QString::fromStdString(f.screenshots().lastScreenshot()->id);
        ASSERT_TRUE(f.waitFor([&] { return f.repository().item(id.toStdString())->ocrText.has_value(); }));
        f.settle();
        EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
        EXPECT_NE(f.pasteboard.text(), QString("text"));
    }
    {  // a blurred screenshot pastes the redacted text
        Shell f;
        const auto shot = f.screenshot();
        f.delegate->images()->setSensitive(f.png(), shot);
        f.screenshotArrives(shot);
        f.recognizes("write to ann@example.org");
        f.screenshots().pasteScreenshotText();
        ASSERT_TRUE(f.waitFor([&] { return f.pasteboard.text().has_value(); }));
        EXPECT_EQ(f.pasteboard.text(), QString("write to ••••"));
    }
}

TEST(ScreenshotControllerTest, APasteWaitsOnlyForAScreenshotThatIsLanding) {
    Shell f;
    f.prefs.set(pref::screenshotImportEnabled, true);
    KeyGestureController& gestures = *f.delegate->gestures();
    bool continued = false;
    emit f.delegate->interceptor().screenshotShortcutPressed(true);
    EXPECT_FALSE(gestures.deferPaste([&] { continued = true; }));  // to the clipboard: nothing lands

    emit f.delegate->interceptor().screenshotShortcutPressed(false);
    ASSERT_TRUE(gestures.deferPaste([&] { continued = true; }));
    EXPECT_EQ(f.log.count("[screenshots] Ctrl+V while a screenshot is landing: waiting for it"), 1);
    f.settle(ScreenshotController::landingWaitSeconds + 0.1);
    EXPECT_TRUE(continued);  // it never came: the paste goes on after the wait
    EXPECT_FALSE(gestures.deferPaste([] {}));
}

TEST(ScreenshotControllerTest, MarkupKeyOpensTheLatestScreenshotWithinItsWindow) {
    Shell f;
    emit f.delegate->interceptor().markupKeyPressed();
    EXPECT_FALSE(f.panel().isVisible());
    f.prefs.set(pref::markupWindowSeconds, qint64(2));
    const auto shot = f.screenshot();
    f.screenshotArrives(shot);
    EXPECT_DOUBLE_EQ(f.delegate->interceptor().markupArmedUntil, f.clock.uptime() + 3);
    emit f.delegate->interceptor().markupKeyPressed();
    EXPECT_TRUE(f.panel().isVisible());
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::markup);
    EXPECT_EQ(f.model().markupSession().editor()->document().source()->id, shot.id);
}

TEST(ScreenshotControllerTest, TheScreenshotKeyFromTheTapMutesTheShutterAndHoldsBackAQuickPaste) {
    Shell f;
    f.prefs.set(pref::silentScreenshots, true);
    f.prefs.set(pref::screenshotImportEnabled, true);
    f.prefs.set(pref::pasteTrigger, PasteTrigger::holdCommandV);
    f.settle();
    FakeKeyTap& tap = *f.fake.keyTap;
    const std::uint32_t print = 107, v = 55;
    const auto key = [&](KeyEventType type, std::uint32_t code, KeyFlags flags) {
        return tap.deliver({type, code, flags, false, 0});
    };
    EXPECT_FALSE(key(KeyEventType::keyDown, print, 0)) << "the desktop takes the screenshot";
    key(KeyEventType::keyUp, print, 0);
    EXPECT_EQ(f.fake.soundSettings->sounds, false);

    EXPECT_TRUE(key(KeyEventType::keyDown, v, keyFlag::control));
    f.settle(0.1);
    EXPECT_TRUE(key(KeyEventType::keyUp, v, keyFlag::control));
    EXPECT_EQ(f.log.count("[screenshots] Ctrl+V while a screenshot is landing: waiting for it"), 1);
    EXPECT_TRUE(f.fake.keySynthesizer->postedCodes.isEmpty());
    f.screenshotArrives(f.screenshot());
    // The user's key, pressed again.
    const QList<FakeKeySynthesizer::CodePress> replayed{{v, Qt::ControlModifier, 1}};
    EXPECT_EQ(f.fake.keySynthesizer->postedCodes, replayed);
    f.settle(3);
    EXPECT_EQ(f.fake.keySynthesizer->postedCodes, replayed);
}

// The controller alone, with fakes of the palette's notices, panel and overlays.
// Set-up makes the folder it watches when a fresh home has none; when it
// can't make or read it, it says why and changes no setting, so the offer
// stays for another try.
TEST(ScreenshotControllerAloneTest, SetUpMakesTheFolderOrSaysWhyAndKeepsTheOffer) {
    enum class Folder { missing, refused, unreadable, there, settingsUnsaved };
    struct {
        const char* name;
        Folder folder;
        bool setUp;
        QString notice;
        QStringList requests;
    } cases[] = {
        {"missing",
         Folder::missing,
         true,
         "Screenshots are set up: take one with Print Screen",
         {"thumbnail off", "reload"}},
        {"there",
         Folder::there,
         true,
         "Screenshots are set up: take one with Print Screen",
         {"thumbnail off", "reload"}},
        // Imports are on, but the thumbnail's setting never reached the disk.
        {"settings unsaved",
         Folder::settingsUnsaved,
         true,
         "Screenshots are set up, but their settings couldn't be saved",
         {"reload"}},
        {"can't be made", Folder::refused, false, "Couldn't create the screenshot folder", {"reload"}},
        {"can't be read", Folder::unreadable, false, "Can't read the screenshot folder", {"reload"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ControllerRig rig;
        auto screenshots = rig.makeScreenshots();
        const QString folder = rig.prefs.screenshotFolderURL();
        switch (c.folder) {
            case Folder::missing:
                break;
            case Folder::refused:
                rig.fake.fileSystem->refusedFolders.insert(folder,
                                                           {QStringLiteral("Permission denied"), EACCES});
                break;
            case Folder::unreadable:
                rig.fake.fileSystem->addFolder(folder, false, false);
                break;
            case Folder::there:
                rig.fake.fileSystem->addFolder(folder);
                break;
            case Folder::settingsUnsaved:
                rig.fake.fileSystem->addFolder(folder);
                rig.fake.screenshotSettings->failure =
                    PlatformError{QStringLiteral("write: No space left"), ENOSPC};
                break;
        }
        screenshots->setUpScreenshots();
        EXPECT_EQ(rig.prefs.get(pref::screenshotImportEnabled), c.setUp);
        EXPECT_EQ(rig.prefs.get(pref::trashScreenshotsAfterImport), c.setUp);
        EXPECT_EQ(rig.capture.screenshotWatcherRunning(), c.setUp);
        EXPECT_EQ(rig.fake.fileSystem->createdFolders.contains(folder), c.folder == Folder::missing);
        EXPECT_EQ(rig.palette.requests, c.requests);
        EXPECT_EQ(rig.notices.shown, QStringList{c.notice});
        const bool failed = !c.setUp || c.folder == Folder::settingsUnsaved;
        EXPECT_EQ(rig.notices.failures.isEmpty(), !failed) << "a failure is shown as one";
        if (!c.setUp) {
            ASSERT_FALSE(rig.fake.systemLog->consoleLines().isEmpty());
            EXPECT_TRUE(rig.fake.systemLog->consoleLines().back().contains(folder));
        }
    }
}

TEST(ScreenshotControllerAloneTest, MarkupKeyShowsThePanelWithTheLatestScreenshot) {
    testsupport::ControllerRig rig;
    auto screenshots = rig.makeScreenshots();
    screenshots->openScreenshotMarkup();
    EXPECT_EQ(rig.panel.shows, 0);  // no screenshot yet
    marrowdeck::ClipboardItem shot;
    shot.id = "shot-1";
    shot.contentType = marrowdeck::ContentType::image;
    screenshots->noteScreenshotReady(shot);
    screenshots->openScreenshotMarkup();
    EXPECT_EQ(rig.panel.shows, 1);
    EXPECT_EQ(rig.palette.requests, QStringList{"markup:shot-1"});
    screenshots->copyFreshScreenshot(shot, true);
    EXPECT_EQ(rig.usage.events, std::vector{TimeSavedTracker::Event::screenshot});
}
