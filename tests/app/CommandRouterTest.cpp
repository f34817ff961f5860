#include <gtest/gtest.h>

#include <QTest>
#include "ControllerRig.h"
#include "ShellFixture.h"
#include "platform/Pasteboard.h"

#include "app/ColorPicker.h"
#include "views/color/ColorHUDView.h"
#include "views/color/ColorSamplerOverlay.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

marrowdeck::ClipboardItem recordedText(ShellFixture& f, const std::string& text) {
    return f.repository()
        .recordItem(marrowdeck::ClipboardItem::textItem(text, std::nullopt, std::nullopt,
                                                        std::chrono::system_clock::now()))
        .item;
}

struct Shell : ShellFixture {
    Shell() {
        fake.accessibility->trusted = true;
        EXPECT_TRUE(launch());
        panel().show();
    }
};

}  // namespace

TEST(CommandRouterTest, ImportNamesTheWatchedFolder) {
    // The chosen folder, or the screenshot tool's own when none is chosen,
    // named also when its path ends with a slash.
    const struct {
        std::optional<QString> chosen;
        QString toolLocation;
    } cases[] = {
        {"/home/u/Captures", ""},
        {"/home/u/Captures/", ""},
        {std::nullopt, "/home/u/Captures/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.chosen ? *c.chosen : c.toolLocation).toStdString());
        Shell f;
        f.prefs.set(pref::screenshotFolderPath, c.chosen);
        f.fake.screenshotSettings->setValue("location", c.toolLocation);
        f.fake.fileSystem->addFolder("/home/u/Captures");
        const int reloads = f.model().search().reloadCount();
        f.send(command::EnableScreenshotImport{});
        EXPECT_TRUE(f.prefs.get(pref::screenshotImportEnabled));
        EXPECT_EQ(f.model().status().toast(), QString("Watching Captures for screenshots"));
        EXPECT_EQ(f.model().search().reloadCount(), reloads + 1);
    }
}

TEST(CommandRouterTest, ScreenshotSetUpThatCannotReadTheFolderSaysSo) {
    Shell f;

    f.fake.fileSystem->addFolder("/home/u/Shots", false);
    f.prefs.set(pref::screenshotFolderPath, std::optional<QString>("/home/u/Shots"));
    const int reloads = f.model().search().reloadCount();
    const bool thumbnailWasOn = f.model().status().screenshotThumbnailOn();
    f.send(command::SetUpScreenshots{});
    // A set-up that fails changes no setting, so the offer stays.
    EXPECT_FALSE(f.prefs.get(pref::screenshotImportEnabled));
    EXPECT_FALSE(f.prefs.get(pref::trashScreenshotsAfterImport));
    EXPECT_FALSE(f.fake.screenshotSettings->value("show-thumbnail").isValid());
    EXPECT_EQ(f.model().status().screenshotThumbnailOn(), thumbnailWasOn);
    EXPECT_EQ(f.model().status().toast(), QString("Can't read the screenshot folder"));
    EXPECT_EQ(f.model().status().toastKind(), ToastKind::failure);
    ASSERT_EQ(f.fake.systemLog->consoleLines().size(), 1);
    EXPECT_TRUE(
        f.fake.systemLog->consoleLines()[0].startsWith("Stashwell: Stashwell can't read /home/u/Shots."));
    EXPECT_EQ(f.model().search().reloadCount(), reloads + 1);
}

// Nothing can be allowed on a display without the extensions: the request
// never hides the palette as if something happened, it shows the tour's
// page that says what is missing.
TEST(CommandRouterTest, AccessibilityRequestLeavesThePaletteOpen) {
    Shell f;
    f.send(command::RequestAccessibility{});
    f.settle(1);
    EXPECT_TRUE(f.panel().isVisible());
    f.fake.accessibility->trusted = false;
    f.send(command::RequestAccessibility{});
    f.settle(1);
    EXPECT_TRUE(f.panel().isVisible());
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::onboarding);
    EXPECT_EQ(f.model().onboarding().step(), OnboardingTour::permissionStep);
}

TEST(CommandRouterTest, SmallCommands) {
    Shell f;
    const auto item = recordedText(f, "on clipboard");
    f.send(command::PutOnClipboard{item});
    EXPECT_EQ(f.pasteboard.text(), QString("on clipboard"));
    EXPECT_EQ(f.repository().item(item.id)->useCount, 0);
    EXPECT_TRUE(f.panel().isVisible());
    f.send(command::PanelMoved{QPointF(40, 60)});
    f.send(command::Hide{});
    f.settle(0.1);
    EXPECT_EQ(f.log.count("[panel] hide reason=command"), 1);
    f.panel().show();
    EXPECT_EQ(f.panel().panel()->pos(), QPoint(40, 60));  // where the user left it
    f.send(command::ResetPanelPosition{});
    EXPECT_NE(f.panel().panel()->pos(), QPoint(40, 60));

    f.send(command::PickColor{});  // the palette goes first, then the sampler opens
    EXPECT_FALSE(f.delegate->colorPicker().hasSampler());
    f.settle(0.1);
    EXPECT_TRUE(f.delegate->colorPicker().hasSampler());
}

TEST(CommandRouterTest, APickedColourGoesOnTheClipboardIntoTheHistoryAndOnTheDisplay) {
    Shell f;
    f.fake.screenGrabber->screen.image.setPixelColor(5, 6, QColor(0x0a, 0xab, 0xff));
    f.send(command::PickColor{});
    f.settle(0.1);
    ColorPicker& picker = f.delegate->colorPicker();
    ASSERT_TRUE(picker.sampler());
    QTest::mouseClick(picker.sampler(), Qt::LeftButton, {}, QPoint(5, 6));
    f.settle();
    EXPECT_FALSE(picker.hasSampler());
    EXPECT_EQ(f.pasteboard.text(), QString("#0AABFF"));
    EXPECT_EQ(f.items().front().text, std::optional<std::string>("#0AABFF"));
    ASSERT_TRUE(picker.hud().view());
    EXPECT_EQ(picker.hud().view()->hexText(), "#0AABFF");
    EXPECT_TRUE(picker.hud().panel()->isVisible());
    f.settle(ColorHUD::visibleSeconds + ColorHUD::fadeSeconds + 0.05);
    EXPECT_FALSE(picker.hud().panel()->isVisible());

    // Escape picks nothing.
    f.send(command::PickColor{});
    f.settle(0.1);
    ASSERT_TRUE(picker.sampler());
    QTest::keyClick(picker.sampler(), Qt::Key_Escape);
    f.settle();
    EXPECT_FALSE(picker.hasSampler());
    EXPECT_EQ(f.log.count("[color] picked a color from the screen"), 1);
}

// The router alone: the controllers it hands commands to are built on the
// rig, the palette's panel and overlays are fakes.
TEST(CommandRouterAloneTest, PanelAndPaletteCommandsReachTheirInterfaces) {
    testsupport::ControllerRig rig;
    auto paste = rig.makePaste();
    auto exports = rig.makeExports();
    auto screenshots = rig.makeScreenshots();
    auto gestures = rig.makeGestures(*paste, *screenshots);
    auto routes = rig.makeRoutes();
    MeetingLinkOpener meetings(*rig.fake.workspace);
    CommandRouter router(CommandRouter::Dependencies{
        *paste, *exports, *screenshots, *gestures, *routes, *rig.fake.accessibility, *rig.fake.workspace,
        *rig.fake.application, meetings, rig.panel, rig.panel, *rig.fake.notifications});
    rig.panel.visible = true;
    router.handle(command::PanelMoved{QPointF(40, 60)});
    EXPECT_EQ(rig.panel.position, QPointF(40, 60));
    router.handle(command::ResetPanelPosition{});
    EXPECT_EQ(rig.panel.resets, 1);
    router.handle(command::Hide{});
    EXPECT_EQ(rig.panel.hides, QStringList{"command"});
    rig.fake.accessibility->trusted = false;
    router.handle(command::RequestAccessibility{});
    EXPECT_EQ(rig.panel.hides, QStringList({"command"}));
    EXPECT_EQ(rig.palette.requests, QStringList{"pasting help"});
    router.handle(command::CopyText{"copied", false, false});
    EXPECT_EQ(rig.fake.pasteboard->text(), QString("copied"));
    EXPECT_EQ(rig.panel.hides.last(), "copied text");
    router.handle(command::Notify{"Deleted"});
    EXPECT_EQ(rig.fake.notifications->shown, QStringList{"Stashwell: Deleted"});
}
