#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "ControllerRig.h"
#include "ShellFixture.h"
#include "app/UpdateManager.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

QStringList titles(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        if (a->isVisible()) out << (a->isSeparator() ? QString("—") : a->text());
    return out;
}

QAction* action(const QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (a->text() == title) return a;
    return nullptr;
}

}  // namespace

TEST(StatusMenuControllerTest, MenuHoldsEveryItemInOrder) {
    ShellFixture f(true);
    f.fake.accessibility->trusted = false;
    ASSERT_TRUE(f.launch());
    QMenu* menu = f.fake.statusItem->menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(menu),
              QStringList({"Open Stashwell", "—", "Pause Capture", "Why Auto-Paste Is Off…",
                           "Silent Screenshots", "Pick Color from Screen (double-tap Shift)", "—",
                           "Settings…", "Welcome Guide", "Check for Updates…", "Quit Stashwell"}));
    EXPECT_EQ(action(menu, "Settings…")->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_Comma));
    EXPECT_EQ(action(menu, "Quit Stashwell")->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_Q));
    EXPECT_EQ(action(menu, "Silent Screenshots")->toolTip(), "No shutter sound, for screenshots in meetings");
    EXPECT_EQ(f.fake.statusItem->symbol(), "list.clipboard");

    action(menu, "Quit Stashwell")->trigger();
    EXPECT_EQ(f.fake.application->terminateCount, 1);
}

TEST(StatusMenuControllerTest, DeveloperBuildHasNoUpdateItem) {
    ShellFixture f(false);
    ASSERT_TRUE(f.launch());
    EXPECT_FALSE(action(f.fake.statusItem->menu(), "Check for Updates…"));
    f.delegate->updates()->checkForUpdates();
    EXPECT_EQ(f.log.count("[updates] developer build: updates are off"), 1);
}

// Where updates come from the package manager, the menu offers no check
// that would only say so.
TEST(StatusMenuControllerTest, WithoutAnUpdaterThatChecksThereIsNoUpdateItem) {
    ShellFixture f(true);
    f.fake.updateController->checksItself = false;
    ASSERT_TRUE(f.launch());
    EXPECT_FALSE(action(f.fake.statusItem->menu(), "Check for Updates…"));
}

TEST(StatusMenuControllerTest, PausingCaptureRebuildsTheMenuAndSymbol) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    action(f.fake.statusItem->menu(), "Pause Capture")->trigger();
    EXPECT_FALSE(f.prefs.get(pref::captureEnabled));
    f.settle();
    EXPECT_EQ(f.fake.statusItem->symbol(), "pause.circle");
    ASSERT_TRUE(action(f.fake.statusItem->menu(), "Resume Capture"));
    action(f.fake.statusItem->menu(), "Resume Capture")->trigger();
    f.settle();
    EXPECT_EQ(f.fake.statusItem->symbol(), "list.clipboard");
    EXPECT_TRUE(action(f.fake.statusItem->menu(), "Pause Capture"));
}

TEST(StatusMenuControllerTest, OpeningTheMenuRefreshesAccessibilityAndSilentState) {
    ShellFixture f;
    f.fake.accessibility->trusted = false;
    ASSERT_TRUE(f.launch());
    QMenu* menu = f.fake.statusItem->menu();
    QAction* allow = action(menu, "Why Auto-Paste Is Off…");
    ASSERT_TRUE(allow);
    ASSERT_TRUE(allow->isVisible());
    f.fake.accessibility->trusted = true;
    f.prefs.set(pref::silentScreenshots, true);
    f.fake.statusItem->openMenu();
    EXPECT_EQ(f.fake.statusItem->menu(), menu);  // no rebuild
    EXPECT_FALSE(allow->isVisible());
    EXPECT_TRUE(action(menu, "Silent Screenshots")->isChecked());
}

TEST(StatusMenuControllerTest, ItemKeysFollowRecordedShortcutsWithoutARebuild) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    QMenu* menu = f.fake.statusItem->menu();
    QAction* pick = action(menu, "Pick Color from Screen (double-tap Shift)");
    EXPECT_TRUE(pick->shortcut().isEmpty());
    const QKeyCombination combination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_P);
    f.shortcuts().setShortcut("pickColor", combination);
    EXPECT_EQ(pick->shortcut(), QKeySequence(combination));
    EXPECT_EQ(f.fake.statusItem->menu(), menu);
}

TEST(StatusMenuControllerTest, ActionsReachThePalette) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    QMenu* menu = f.fake.statusItem->menu();
    action(menu, "Settings…")->trigger();
    EXPECT_TRUE(f.panel().isVisible());
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::settings);
    f.prefs.set(pref::hasSeenWelcome, true);
    f.model().onboarding().setStep(3);
    action(menu, "Welcome Guide")->trigger();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::onboarding);
    EXPECT_EQ(f.model().onboarding().step(), 0);
    action(menu, "Open Stashwell")->trigger();  // never hides a visible palette
    EXPECT_TRUE(f.panel().isVisible());
    action(menu, "Silent Screenshots")->trigger();
    EXPECT_TRUE(f.prefs.get(pref::silentScreenshots));
}

// There is nothing to allow on this desktop: the item says pasting is off
// and shows the tour's page that says why and what to do.
TEST(StatusMenuControllerTest, WhyAutoPasteIsOffShowsThePageOnPasting) {
    ShellFixture f;
    f.fake.accessibility->trusted = false;
    f.prefs.set(pref::hasSeenWelcome, true);
    f.fake.loginItem->launchedAtLogin = true;  // no palette at launch
    ASSERT_TRUE(f.launch());
    f.settle(2);
    ASSERT_FALSE(f.panel().isVisible());
    for (const QAction* item : f.fake.statusItem->menu()->actions())
        EXPECT_FALSE(item->text().contains("Allow")) << item->text().toStdString();
    action(f.fake.statusItem->menu(), "Why Auto-Paste Is Off…")->trigger();
    EXPECT_TRUE(f.panel().isVisible());
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::onboarding);
    EXPECT_EQ(f.model().onboarding().step(), OnboardingTour::permissionStep);
}

// The menu alone, on the fake status item, without updates (a developer build).
TEST(StatusMenuControllerAloneTest, MenuWithoutUpdatesAndItsRequests) {
    testsupport::ControllerRig rig;
    rig.fake.accessibility->trusted = true;
    auto menu = rig.makeStatusMenu();
    menu->createStatusItem();
    ASSERT_TRUE(rig.fake.statusItem->menu());
    EXPECT_EQ(titles(rig.fake.statusItem->menu()),
              QStringList({"Open Stashwell", "—", "Pause Capture", "Silent Screenshots",
                           "Pick Color from Screen (double-tap Shift)", "—", "Settings…", "Welcome Guide",
                           "Quit Stashwell"}));
    int opened = 0;
    QObject::connect(menu.get(), &StatusMenuController::openPaletteRequested, [&] { ++opened; });
    action(rig.fake.statusItem->menu(), "Open Stashwell")->trigger();
    EXPECT_EQ(opened, 1);
    action(rig.fake.statusItem->menu(), "Pause Capture")->trigger();
    EXPECT_FALSE(rig.prefs.get(pref::captureEnabled));
}
