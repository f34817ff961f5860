/*
 * Plays the gestures and background events that reach the shell without the palette: modifier
 * double taps, paste keys, finished screenshots and picked colours. The tests call the handlers of
 * the key interceptor, the capture service and the colour picker directly, so they check what the
 * shell does with an event and not how a key press is recognised. Several paths borrow the
 * clipboard for a moment, put a text on it, post a paste key and then bring the image back, and
 * the waits between the checks fix that order. What the shell can do depends on the faked front
 * application, the preferences and the time since the last screenshot, so these are set before the
 * handler is called.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMimeData>

#include "ShellFixture.h"
#include "platform/Pasteboard.h"
#include "services/ColorPicker.h"
#include "services/PasteKeyInterceptor.h"
#include "services/TimeSavedTracker.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

// Trust is set before launch, as the shell needs it from the start. The palette stays closed, so a
// test that needs it open has to show it.
struct Shell : ShellFixture {
    Shell() {
        fake.accessibility->trusted = true;
        EXPECT_TRUE(launch());
    }
    // Stores the item, so that look-ups by its id find a row, and returns it without announcing
    // it. A test that needs the shell to know of a new screenshot calls onScreenshotReady itself.
    marrowdeck::ClipboardItem screenshot(marrowdeck::ItemSource source = marrowdeck::ItemSource::screenshotFolder) {
        auto item = imageItem("shot", "shot.png", source);
        repository().recordItem(item);
        return item;
    }
};

}  // namespace

TEST(AppDelegateGesturesTest, DoubleControlTogglesAndCountsOpens) {
    Shell f;
    f.delegate->interceptor().onDoubleCommand();
    EXPECT_TRUE(f.panel().isVisible());
    // The counters sit in a shared object, so an exact number only holds if nothing was counted
    // before this test began. Closing with the same gesture must not count, which is why the value
    // is still 1 further down.
    EXPECT_EQ(Telemetry::shared().counts.value("open_doubleCmd"), 1);
    f.delegate->interceptor().onDoubleCommand();
    f.settle(0.1);
    EXPECT_FALSE(f.panel().isVisible());
    EXPECT_EQ(f.log.count("[panel] hide reason=toggle"), 1);
    EXPECT_EQ(Telemetry::shared().counts.value("open_doubleCmd"), 1);

    f.panel().show();
    f.delegate->interceptor().onOpenPalette();  // held Ctrl+V over a visible palette
    EXPECT_EQ(Telemetry::shared().counts.value("open_holdV"), 0);
}

TEST(AppDelegateGesturesTest, PauseShortcutTogglesCapture) {
    Shell f;
    f.fake.keyGrabber->grab(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_P));
    f.shortcuts().setShortcut("pauseCapture", QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_P));
    // The toggle is called directly and not through the key combination, so this checks the change
    // of the preference alone.
    f.delegate->toggleCapture();
    EXPECT_FALSE(f.prefs.get(pref::captureEnabled));
}

TEST(AppDelegateGesturesTest, PickedColoursAreFiledInTheColorsFolder) {
    Shell f;
    // Colours picked before the folder existed, and a colour text copied from elsewhere.
    const auto now = std::chrono::system_clock::now();
    // These three carry the picker as their source, which marks them for the folder. The "#fff"
    // below comes from an editor and must stay out, although it is a colour text too.
    for (const char* hex : {"#112233", "#445566", "#778899"})
        f.repository().recordItem(marrowdeck::ClipboardItem::textItem(hex, std::nullopt, std::string("Color Picker"), now));
    f.repository().recordItem(marrowdeck::ClipboardItem::textItem("#fff", std::nullopt, std::string("Editor"), now));

    // The first pick creates the folder and takes the earlier ones along: three old picks and this
    // one make 4. The components are written as two hex digits each, so 10, 171 and 255 give 0A,
    // AB and FF.
    f.delegate->colorPicker().deliver(marrowdeck::ColorValue(10, 171, 255));
    EXPECT_EQ(f.pasteboard.text(), QString("#0AABFF"));
    const auto folders = f.repository().folderSummaries();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].folder.name, "Colors");
    EXPECT_EQ(folders[0].itemCount, 4);
    // The folder is remembered by its id and not by its name, so it can still be found after being
    // renamed.
    EXPECT_EQ(f.defaults.stringValue("colorsFolderID"), QString::fromStdString(folders[0].folder.id));
    EXPECT_EQ(f.log.count("[color] created the Colors folder"), 1);

    // The same colour again bumps its row; a renamed folder keeps receiving.
    f.repository().renameFolder(folders[0].folder.id, "Palette");
    // A repeated colour adds no row, so the count stays at 4 until black makes it 5. There must
    // still be a single folder, since a search by the name "Colors" would have made a second one.
    // All three picks are logged, the repeated one included.
    f.delegate->colorPicker().deliver(marrowdeck::ColorValue(10, 171, 255));
    f.delegate->colorPicker().deliver(marrowdeck::ColorValue(0, 0, 0));
    const auto after = f.repository().folderSummaries();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].itemCount, 5);
    EXPECT_EQ(f.log.count("[color] picked a color from the screen"), 3);
}

TEST(AppDelegateGesturesTest, PickColorHidesAVisiblePaletteFirst) {
    Shell f;
    f.panel().show();
    f.delegate->pickColor();
    // The sampler must not open while the palette is still on the screen, so it appears only after
    // the fade.
    EXPECT_FALSE(f.delegate->colorPicker().hasSampler());
    f.settle(0.1);
    EXPECT_TRUE(f.delegate->colorPicker().hasSampler());
    EXPECT_EQ(f.log.count("[panel] hide reason=pick color"), 1);
}

TEST(AppDelegateGesturesTest, PasteKeyInATerminalWithABareImagePastesItsPathThenTheImageReturns) {
    const RunningApplication terminal{9, "org.gnome.Terminal", "Terminal", "gnome-terminal-server", 1};
    const RunningApplication editor{7, "org.gnome.TextEditor", "Text Editor", "x", 2};
    // Puts an image on the clipboard as another application would. With the caption it also offers
    // text, so it is no longer a bare image and an ordinary paste has something to insert.
    auto copyImage = [](Shell& f, bool withText) {
        auto content = std::make_unique<QMimeData>();
        content->setData(PasteboardType::png, ShellFixture::png());
        if (withText) content->setText("caption");
        f.pasteboard.copyFromElsewhere(std::move(content));
    };
    // Only a terminal in front, a bare image and the setting on take the key.
    const struct {
        RunningApplication front;
        bool withText;
        bool setting;
        bool takes;
    } cases[] = {
        {terminal, false, true, true},
        {editor, false, true, false},
        {terminal, true, true, false},
        {terminal, false, false, false},
    };
    for (const auto& c : cases) {
        Shell f;
        f.fake.workspace->front = c.front;
        f.prefs.set(pref::terminalImagePaths, c.setting);
        copyImage(f, c.withText);
        // Each of the three refusing rows changes one condition of the first row, so dropping any
        // one of the checks makes a row fail.
        EXPECT_EQ(f.delegate->interceptor().shouldPasteImagePath(), c.takes);
    }

    Shell f;
    f.fake.workspace->front = terminal;
    copyImage(f, false);
    f.delegate->interceptor().onTerminalImagePaste();
    const QString path = f.pasteboard.text().value_or(QString());
    // The path is quoted for the shell in the terminal. The test ends here if the quotes are
    // missing, because the next line strips one character from each end: a quoted text of 8
    // characters gives mid(1, 6).
    ASSERT_TRUE(path.startsWith('\'') && path.endsWith('\''));
    EXPECT_TRUE(QFileInfo::exists(path.mid(1, path.size() - 2)));
    EXPECT_EQ(f.fake.keySynthesizer->posted.size(), 1);
    EXPECT_EQ(f.log.count("[terminal] Ctrl+V in a terminal with an image: pasted its file path"), 1);
    // The terminal needs time to read the clipboard after the key. The path is therefore still
    // there at 0.5 seconds, and the image is back by 0.7.
    f.settle(0.5);
    EXPECT_EQ(f.pasteboard.text(), path);
    f.settle(0.2);
    EXPECT_EQ(f.pasteboard.data(PasteboardType::png), ShellFixture::png());
    EXPECT_FALSE(f.pasteboard.text());

    // A copy made meanwhile is not overwritten.
    copyImage(f, false);
    // Starts the same exchange again, but this time a newer copy arrives before the image is due
    // to return. Bringing the image back would destroy that copy.
    f.delegate->interceptor().onTerminalImagePaste();
    f.pasteboard.copyTextFromElsewhere("newer");
    f.settle(1);
    EXPECT_EQ(f.pasteboard.text(), QString("newer"));
}

TEST(AppDelegateGesturesTest, ScreenshotTextStaysArmedForAtLeastThreeSeconds) {
    Shell f;
    // The preference asks for one second, but the text key stays armed for three: the checks at
    // 2.9 and 3.1 seconds lie on either side of that lower limit.
    f.prefs.set(pref::markupWindowSeconds, qint64(1));
    EXPECT_FALSE(f.delegate->isScreenshotTextArmed());
    f.capture->callbacks.onScreenshotReady(f.screenshot());
    EXPECT_TRUE(f.delegate->isScreenshotTextArmed());
    f.settle(2.9);
    EXPECT_TRUE(f.delegate->isScreenshotTextArmed());
    f.settle(0.2);
    EXPECT_FALSE(f.delegate->isScreenshotTextArmed());
}

TEST(AppDelegateGesturesTest, ScreenshotTextPastesRecognisedTextThenTheImageReturns) {
    Shell f;
    const RunningApplication editor{7, "org.gnome.TextEditor", "Text Editor", "x", 1};
    f.fake.workspace->front = editor;
    const auto shot = f.screenshot();
    f.capture->callbacks.onScreenshotReady(shot);
    // Has to be in place before the paste below, which uses it at once without any wait.
    f.capture->recognizedText = "token sk_live_123";
    f.delegate->pasteScreenshotText();
    EXPECT_EQ(f.pasteboard.text(), QString("token sk_live_123"));
    // The recognised text is also kept on the item's row, which works here because screenshot()
    // has recorded it.
    EXPECT_EQ(f.repository().item(shot.id)->ocrText, std::optional<std::string>("token sk_live_123"));
    EXPECT_EQ(f.fake.keySynthesizer->posted.size(), 1);
    EXPECT_EQ(f.model().timeSaved().count(TimeSavedTracker::Event::screenshotText), 1);
    f.settle(0.6);
    EXPECT_TRUE(f.pasteboard.data(PasteboardType::png));
    // Bringing the image back changes the clipboard once more. The remembered change number has to
    // follow, or the shell would take its own write for somebody else's copy.
    EXPECT_EQ(f.delegate->screenshotClipboardChange(), f.pasteboard.changeCount());
}

TEST(AppDelegateGesturesTest, ScreenshotTextEdgeCases) {
    {  // nothing recognised: beep and a log line
        Shell f;
        // No recognised text is set, which stands for a picture without any.
        f.capture->callbacks.onScreenshotReady(f.screenshot());
        f.delegate->pasteScreenshotText();
        EXPECT_EQ(f.fake.application->beepCount, 1);
        EXPECT_EQ(f.log.count("[screenshots] Ctrl+Shift+V: no text found in the screenshot"), 1);
    }
    {  // another application came to the front while the text was being read
        Shell f;
        f.fake.workspace->front = RunningApplication{1, "a", "A", "a", 1};
        f.capture->callbacks.onScreenshotReady(f.screenshot());
        f.capture->recognizedText = "text";
        // Recognition is held back and finished by hand below, which leaves room to change the
        // front application in between. The late result must then be dropped, since the key would
        // land in the wrong window.
        f.capture->holdRecognition = true;
        f.delegate->pasteScreenshotText();
        f.fake.workspace->front = RunningApplication{2, "b", "B", "b", 2};
        f.capture->pendingRecognition();
        EXPECT_TRUE(f.fake.keySynthesizer->posted.isEmpty());
        EXPECT_NE(f.pasteboard.text(), QString("text"));
    }
    {  // a blurred screenshot pastes the redacted text
        Shell f;
        const auto shot = f.screenshot();
        // An entry under the screenshot's id marks it as blurred. The recognised text still holds
        // the address, so it must be replaced by dots before it reaches the clipboard.
        f.capture->blurred.insert(QString::fromStdString(shot.id), f.capture->imagesFolder + "/shot.png");
        f.capture->callbacks.onScreenshotReady(shot);
        f.capture->recognizedText = "write to ann@example.org";
        f.delegate->pasteScreenshotText();
        EXPECT_EQ(f.pasteboard.text(), QString("write to ••••"));
    }
}

TEST(AppDelegateGesturesTest, ScreenshotShortcutAndLanding) {
    Shell f;
    // Set before the shortcuts are played, since a landing is only expected of a screenshot file
    // that will be imported.
    f.prefs.set(pref::screenshotImportEnabled, true);
    f.delegate->interceptor().onScreenshotShortcut(true);
    EXPECT_EQ(f.capture->calls.filter("landingBegin").size(), 0);  // to the clipboard: nothing lands
    EXPECT_TRUE(f.capture->calls.contains("silencerBegin"));
    EXPECT_TRUE(f.capture->calls.contains("namerSnapshot"));
    f.delegate->interceptor().onScreenshotShortcut(false);
    EXPECT_EQ(f.capture->calls.filter("landingBegin").size(), 1);

    struct Case {
        // The times are ages in seconds, turned into points in time when the row runs. An empty
        // one leaves the field unset: no screenshot begun, or the tool not seen closing.
        std::optional<double> startedAgo;
        bool sawTool;
        std::optional<double> closedAgo;
        bool toolRunning;
        bool defer;
    };
    // A paste waits only while a screenshot may still arrive. If the tool was never seen, a start
    // 1 second ago defers and 2 seconds ago does not. If it was seen and has gone, a start 5
    // seconds ago still defers, but not one 700 seconds ago. While it runs nothing is deferred,
    // and after it closes 1 second defers and 2 do not.
    const Case cases[] = {
        {std::nullopt, false, std::nullopt, false, false}, {700, true, std::nullopt, false, false},
        {1.0, false, std::nullopt, false, true},           {2.0, false, std::nullopt, false, false},
        {5.0, true, std::nullopt, false, true},            {5.0, true, std::nullopt, true, false},
        {5.0, true, 1.0, false, true},                     {5.0, true, 2.0, false, false},
    };
    for (const Case& c : cases) {
        const double now = f.scheduler.uptime();
        // Cleared for each row, or times left by the row before would show through where this one
        // sets none.
        f.capture->landingState = {};
        if (c.startedAgo) f.capture->landingState.startedAt = now - *c.startedAgo;
        f.capture->landingState.sawTool = c.sawTool;
        if (c.closedAgo) f.capture->landingState.toolClosedAt = now - *c.closedAgo;
        f.capture->screenshotToolRunning = c.toolRunning;
        bool continued = false;
        // The return value tells whether the paste was held back. The flag belongs to this row and
        // is captured by reference, so the callback has to run before the row ends, which
        // landingFinish sees to.
        EXPECT_EQ(f.delegate->interceptor().deferPaste([&] { continued = true; }), c.defer);
        if (c.defer) {
            // A deferred paste asks for a wait of 2.5 seconds.
            EXPECT_EQ(f.capture->waits.last(), 2.5);
            f.capture->landingFinish();
            EXPECT_TRUE(continued);
        }
    }
}

TEST(AppDelegateGesturesTest, MarkupKeyOpensTheLatestScreenshotWithinItsWindow) {
    Shell f;
    // Without a screenshot there is nothing to mark up, so the key must not open an empty palette.
    f.delegate->interceptor().onMarkupKey();
    EXPECT_FALSE(f.panel().isVisible());
    f.prefs.set(pref::markupWindowSeconds, qint64(2));
    const auto shot = f.screenshot();
    f.capture->callbacks.onScreenshotReady(shot);
    // The key stays armed one second longer than the preference says: 2 seconds set, 3 seconds
    // given.
    EXPECT_DOUBLE_EQ(f.delegate->interceptor().markupArmedUntil, f.scheduler.uptime() + 3);
    f.delegate->interceptor().onMarkupKey();
    EXPECT_TRUE(f.panel().isVisible());
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::markup);
    EXPECT_EQ(f.model().markupItem()->id, shot.id);
}

TEST(AppDelegateGesturesTest, InterceptorSettingsFollowThePreferences) {
    Shell f;
    f.prefs.set(pref::pasteTrigger, PasteTrigger::shortcutOnly);
    // Together with the shortcutOnly trigger, these five switches leave the interceptor nothing to
    // listen for. Pointers are used because the loop walks over the setting objects themselves and
    // not over copies.
    for (const Setting<bool>* s : {&pref::doubleCommandEnabled, &pref::doubleShiftColorPicker,
                                   &pref::markupAfterScreenshot, &pref::screenshotTextPaste, &pref::undoPaste})
        f.prefs.set(*s, false);
    // The interceptor does not follow a preference at once, so pending changes have to be carried
    // out before its state is read.
    f.settle();
    PasteKeyInterceptor& keys = f.delegate->interceptor();
    EXPECT_EQ(keys.mode, PasteTrigger::shortcutOnly);
    // With nothing left to watch, the key hook is taken out altogether. A single gesture switched
    // on again is enough to bring it back, as the last lines show.
    EXPECT_FALSE(keys.isInstalled());
    EXPECT_EQ(keys.shared.keyCodeV, 55u);
    f.prefs.set(pref::doubleShiftColorPicker, true);
    f.settle();
    EXPECT_TRUE(keys.isInstalled());
}
