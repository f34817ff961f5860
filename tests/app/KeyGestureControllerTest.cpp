#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMimeData>

#include "ShellFixture.h"
#include "app/KeyGestureController.h"
#include "platform/Pasteboard.h"
#include "services/ColorPicker.h"
#include "services/PasteKeyInterceptor.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

struct Shell : ShellFixture {
    Shell() {
        fake.accessibility->trusted = true;
        EXPECT_TRUE(launch());
    }
};

}  // namespace

TEST(KeyGestureControllerTest, DoubleControlTogglesAndCountsOpens) {
    Shell f;
    emit f.delegate->interceptor().doubleCommandTapped();
    EXPECT_TRUE(f.panel().isVisible());
    EXPECT_EQ(Telemetry::shared().counts.value("open_doubleCmd"), 1);
    emit f.delegate->interceptor().doubleCommandTapped();
    f.settle(0.1);
    EXPECT_FALSE(f.panel().isVisible());
    EXPECT_EQ(f.log.count("[panel] hide reason=toggle"), 1);
    EXPECT_EQ(Telemetry::shared().counts.value("open_doubleCmd"), 1);

    f.panel().show();
    emit f.delegate->interceptor().holdToOpen();  // held Ctrl+V over a visible palette
    EXPECT_EQ(Telemetry::shared().counts.value("open_holdV"), 0);
}

TEST(KeyGestureControllerTest, KeysFromTheTapOpenThePaletteOrPasteOnce) {
    ShellFixture f;
    f.fake.loginItem->launchedAtLogin = true;  // no welcome palette
    ASSERT_TRUE(f.launch());
    f.prefs.set(pref::pasteTrigger, PasteTrigger::holdCommandV);
    f.prefs.set(pref::doubleCommandEnabled, true);
    f.settle();
    FakeKeyTap& tap = *f.fake.keyTap;
    const std::uint32_t v = 55, control = 37;
    const auto key = [&](KeyEventType type, KeyFlags flags) {
        return tap.deliver({type, v, flags, false, 0});
    };

    // A quick Ctrl+V pastes once, at the release: the user's key, pressed again.
    const QList<FakeKeySynthesizer::CodePress> replayed{{v, Qt::ControlModifier, 1}};
    EXPECT_TRUE(key(KeyEventType::keyDown, keyFlag::control));
    f.settle(0.2);
    EXPECT_TRUE(key(KeyEventType::keyUp, keyFlag::control));
    EXPECT_EQ(f.fake.keySynthesizer->postedCodes, replayed);
    EXPECT_FALSE(f.panel().isVisible());

    // Held, it opens the palette and pastes nothing.
    tap.down.insert(v);
    EXPECT_TRUE(key(KeyEventType::keyDown, keyFlag::control));
    f.settle(PasteKeyInterceptor::holdThreshold + 0.01);
    EXPECT_TRUE(f.panel().isVisible());
    EXPECT_EQ(Telemetry::shared().counts.value("open_holdV"), 1);
    tap.down.remove(v);
    EXPECT_TRUE(key(KeyEventType::keyUp, keyFlag::control));
    f.settle(1);
    EXPECT_EQ(f.fake.keySynthesizer->postedCodes, replayed);

    // A double tap of Ctrl hides it again.
    for (int i = 0; i < 2; ++i) {
        tap.deliver({KeyEventType::modifiersChanged, control, keyFlag::control, false, keyFlag::control});
        f.settle(0.1);
        tap.deliver({KeyEventType::modifiersChanged, control, 0, false, keyFlag::control});
        f.settle(0.1);
    }
    EXPECT_FALSE(f.panel().isVisible());
    EXPECT_EQ(f.log.count("[keys] double Ctrl detected"), 1);
}

TEST(KeyGestureControllerTest, PauseShortcutTogglesCapture) {
    Shell f;
    const QKeyCombination keys(Qt::ControlModifier | Qt::AltModifier, Qt::Key_P);
    f.shortcuts().setShortcut("pauseCapture", keys);
    f.fake.keyGrabber->type(keys);
    EXPECT_FALSE(f.prefs.get(pref::captureEnabled));
    f.fake.keyGrabber->type(keys);
    EXPECT_TRUE(f.prefs.get(pref::captureEnabled));
}

TEST(KeyGestureControllerTest, PickedColoursAreFiledInTheColorsFolder) {
    Shell f;
    // Colours picked before the folder existed, and a colour text copied from elsewhere.
    const auto now = std::chrono::system_clock::now();
    for (const char* hex : {"#112233", "#445566", "#778899"})
        f.repository().recordItem(
            marrowdeck::ClipboardItem::textItem(hex, std::nullopt, std::string("Color Picker"), now));
    f.repository().recordItem(
        marrowdeck::ClipboardItem::textItem("#fff", std::nullopt, std::string("Editor"), now));

    f.delegate->colorPicker().samplerDidSelect(QColor(10, 171, 255));
    EXPECT_EQ(f.pasteboard.text(), QString("#0AABFF"));
    const auto folders = f.repository().folderSummaries();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].folder.name, "Colors");
    EXPECT_EQ(folders[0].itemCount, 4);
    EXPECT_EQ(f.defaults.stringValue("colorsFolderID"), QString::fromStdString(folders[0].folder.id));
    EXPECT_EQ(f.log.count("[color] created the Colors folder"), 1);

    // The same colour again bumps its row; a renamed folder keeps receiving.
    f.repository().renameFolder(folders[0].folder.id, "Palette");
    f.delegate->colorPicker().samplerDidSelect(QColor(10, 171, 255));
    f.delegate->colorPicker().samplerDidSelect(QColor(0, 0, 0));
    const auto after = f.repository().folderSummaries();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].itemCount, 5);
    EXPECT_EQ(f.log.count("[color] picked a color from the screen"), 3);
}

TEST(KeyGestureControllerTest, PickColorHidesAVisiblePaletteFirst) {
    Shell f;
    f.panel().show();
    f.delegate->gestures()->pickColor();
    EXPECT_FALSE(f.delegate->colorPicker().hasSampler());
    f.settle(0.1);
    EXPECT_TRUE(f.delegate->colorPicker().hasSampler());
    EXPECT_EQ(f.log.count("[panel] hide reason=pick color"), 1);
}

TEST(KeyGestureControllerTest, PasteKeyInATerminalWithABareImagePastesItsPathThenTheImageReturns) {
    const RunningApplication terminal{9, "org.gnome.Terminal", "Terminal", "gnome-terminal-server", 1};
    const RunningApplication editor{7, "org.gnome.TextEditor", "Text Editor", "x", 2};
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
        EXPECT_EQ(f.delegate->gestures()->shouldPasteImagePath(), c.takes);
    }

    Shell f;
    f.fake.workspace->front = terminal;
    copyImage(f, false);
    emit f.delegate->interceptor().terminalImagePasteRequested();
    const QString path = f.pasteboard.text().value_or(QString());
    ASSERT_TRUE(path.startsWith('\'') && path.endsWith('\''));
    EXPECT_TRUE(QFileInfo::exists(path.mid(1, path.size() - 2)));
    EXPECT_EQ(f.fake.keySynthesizer->posted.size(), 1);
    EXPECT_EQ(f.log.count("[terminal] Ctrl+V in a terminal with an image: pasted its file path"), 1);
    f.settle(0.5);
    EXPECT_EQ(f.pasteboard.text(), path);
    f.settle(0.2);
    EXPECT_EQ(f.pasteboard.data(PasteboardType::png), ShellFixture::png());
    EXPECT_FALSE(f.pasteboard.text());

    // A copy made meanwhile is not overwritten.
    copyImage(f, false);
    emit f.delegate->interceptor().terminalImagePasteRequested();
    f.pasteboard.copyTextFromElsewhere("newer");
    f.settle(1);
    EXPECT_EQ(f.pasteboard.text(), QString("newer"));
}

TEST(KeyGestureControllerTest, InterceptorSettingsFollowThePreferences) {
    Shell f;
    f.prefs.set(pref::pasteTrigger, PasteTrigger::shortcutOnly);
    for (const Setting<bool>* s :
         {&pref::doubleCommandEnabled, &pref::doubleShiftColorPicker, &pref::markupAfterScreenshot,
          &pref::screenshotTextPaste, &pref::undoPaste})
        f.prefs.set(*s, false);
    f.fake.keySynthesizer->layout[QChar('v')] = 33;  // a layout with "v" elsewhere
    f.settle();
    PasteKeyInterceptor& keys = f.delegate->interceptor();
    EXPECT_EQ(keys.mode, PasteTrigger::shortcutOnly);
    EXPECT_EQ(keys.shared.keys().v, 33u);
    EXPECT_EQ(keys.shared.keys().d, 40u);
    // With every gesture off the screenshot hand-offs still listen for the
    // screenshot keys, so the tap stays.
    EXPECT_TRUE(keys.isInstalled());
    f.prefs.set(pref::doubleShiftColorPicker, true);
    f.settle();
    EXPECT_TRUE(keys.doubleShiftEnabled);
    EXPECT_TRUE(keys.isInstalled());
    EXPECT_EQ(f.fake.keyTap->installs, 1);
}
