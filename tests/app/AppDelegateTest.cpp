#include <gtest/gtest.h>

#include <QDir>
#include <sqlite3.h>

#include "ShellFixture.h"
#include "calendar/CalendarService.h"
#include "calendar/MeetingNotifier.h"
#include "services/PasteKeyInterceptor.h"

using namespace stashwell;
using testsupport::ShellFixture;

TEST(AppDelegateTest, UnopenableDatabaseAlertsQuitsAndLeavesTheFileAlone) {
    ShellFixture f;
    QDir().mkpath(f.dataFolder());
    const QByteArray garbage("this is not a database, and must stay exactly as it is");
    {
        QFile file(f.dataFolder() + "/history.sqlite");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    EXPECT_FALSE(f.launch());
    ASSERT_EQ(f.fake.dialogs->alerts.size(), 1u);
    EXPECT_EQ(f.fake.dialogs->alerts[0].message, "Stashwell couldn't open its history database.");
    EXPECT_FALSE(f.fake.dialogs->alerts[0].informativeText.isEmpty());
    EXPECT_EQ(f.fake.application->terminateCount, 1);
    EXPECT_TRUE(f.capture->calls.isEmpty());  // nothing else started
    EXPECT_FALSE(f.fake.statusItem->visible);
    EXPECT_TRUE(f.log.lines().filter("launched").isEmpty());
    QFile file(f.dataFolder() + "/history.sqlite");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST(AppDelegateTest, LaunchStartsEveryServiceInOrderAndLogsTheLaunchLine) {
    ShellFixture f;
    f.fake.accessibility->trusted = true;
    ASSERT_TRUE(f.launch());
    EXPECT_EQ(f.capture->calls.mid(0, 2), QStringList({"launch", "startMonitor"}));
    EXPECT_EQ(f.capture->imagesFolder, f.dataFolder() + "/Images");
    EXPECT_TRUE(f.capture->calls.contains("startRetention"));
    EXPECT_LT(f.capture->calls.indexOf("startScreenshotWatcher"), f.capture->calls.indexOf("startDownloadWatcher"));
    EXPECT_TRUE(QFile::exists(f.dataFolder() + "/history.sqlite"));
    EXPECT_TRUE(f.fake.statusItem->visible);
    EXPECT_EQ(f.fake.statusItem->accessibleName, "Stashwell");
    EXPECT_TRUE(f.prefs.get(pref::hasCompletedOnboarding));
    EXPECT_TRUE(f.delegate->meetingNotifier()->isRunning());
    EXPECT_EQ(f.log.count(QString("[app] launched version=%1 accessibility=true trigger=holdCommandV "
                                  "doubleCommand=true loginItem=false statusItem=true")
                              .arg(STASHWELL_VERSION)),
              1);
    // The interceptor receives the stored settings once launch has returned.
    EXPECT_EQ(f.delegate->interceptor().mode, PasteTrigger::holdCommandV);
    EXPECT_TRUE(f.delegate->interceptor().isInstalled());
    EXPECT_EQ(f.fake.accessibility->requests, 0);
}

TEST(AppDelegateTest, FirstLaunchShowsTheWelcomeAfterAMomentAndLaterLaunchesDoNot) {
    struct Case {
        bool seenWelcome;
        bool loginItem;
        bool shown;
        bool onboarding;
    };
    for (const Case c : {Case{false, false, true, true}, Case{true, false, true, false}, Case{false, true, false, false}}) {
        ShellFixture f;
        f.prefs.set(pref::hasSeenWelcome, c.seenWelcome);
        f.fake.loginItem->launchedAtLogin = c.loginItem;
        ASSERT_TRUE(f.launch());
        EXPECT_FALSE(f.panel().isVisible());
        f.settle(0.4);
        EXPECT_EQ(f.panel().isVisible(), c.shown);
        EXPECT_EQ(f.model().overlay() == PaletteOverlay::onboarding, c.onboarding);
        if (c.onboarding) EXPECT_EQ(f.model().onboardingStep, 0);
    }
}

TEST(AppDelegateTest, MissingAccessibilityIsAskedForAfterLaunch) {
    ShellFixture f;
    f.fake.accessibility->trusted = false;
    f.fake.loginItem->launchedAtLogin = true;  // asked even for a login-item start
    ASSERT_TRUE(f.launch());
    f.settle(1.1);
    EXPECT_EQ(f.fake.accessibility->requests, 0);
    f.settle(0.2);
    EXPECT_EQ(f.fake.accessibility->requests, 1);
}

TEST(AppDelegateTest, OldPickColorShortcutIsClearedOnceOnly) {
    ShellFixture f;
    const QKeyCombination old(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_C);
    f.shortcuts().setShortcut("pickColor", old);
    ASSERT_TRUE(f.launch());
    EXPECT_FALSE(f.shortcuts().shortcut("pickColor"));
    EXPECT_TRUE(f.defaults.boolValue("migrated.pickColorShortcut"));

    ShellFixture again;
    again.defaults.setValue("migrated.pickColorShortcut", true);
    again.shortcuts().setShortcut("pickColor", old);
    ASSERT_TRUE(again.launch());
    EXPECT_EQ(again.shortcuts().shortcut("pickColor"), old);  // recorded again by the user: kept
}

TEST(AppDelegateTest, SilentModeRepairAndSubscription) {
    ShellFixture f;
    f.capture->migrateRepairs = true;
    ASSERT_TRUE(f.launch());
    EXPECT_TRUE(f.prefs.get(pref::silentScreenshots));
    EXPECT_TRUE(f.capture->silencerEnabled);
    f.capture->calls.clear();
    f.prefs.set(pref::silentScreenshots, false);
    f.settle();
    EXPECT_FALSE(f.capture->silencerEnabled);
    EXPECT_EQ(f.capture->calls, QStringList{"silencerRestore"});
}

TEST(AppDelegateTest, MeetingsAreReplannedOnceASecondAfterTheLastChange) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    MeetingNotifier& notifier = *f.delegate->meetingNotifier();
    const int atStart = notifier.replanCount();
    f.settle(5);
    EXPECT_EQ(notifier.replanCount(), atStart);  // the subscription's first value does not re-plan
    f.prefs.set(pref::meetingNotificationLeadSeconds, qint64(60));
    f.settle(0.5);
    f.model().calendar().setAccounts({"a@example.org"});
    f.settle(0.9);
    EXPECT_EQ(notifier.replanCount(), atStart);
    f.settle(0.2);
    EXPECT_EQ(notifier.replanCount(), atStart + 1);
}

TEST(AppDelegateTest, AfterAnUpdateThePendingNoticeHoldsTheNewVersion) {
    ShellFixture f;
    f.defaults.setValue("telemetry.lastVersion", QString("0.1"));
    ASSERT_TRUE(f.launch());
    EXPECT_EQ(Telemetry::shared().launchKind(), "update");
    EXPECT_EQ(f.defaults.stringValue("pendingUpdateNotice"), QString(STASHWELL_VERSION));
}

TEST(AppDelegateTest, TerminationSendsPendingCountsAndRestoresSounds) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    Telemetry::shared().sentEvents.clear();
    f.capture->calls.clear();
    f.delegate->willTerminate();
    EXPECT_TRUE(Telemetry::shared().sentEvents.isEmpty());
    EXPECT_EQ(f.capture->calls, QStringList{"silencerRestore"});
    Telemetry::shared().recordOpen("hotkey");
    f.delegate->willTerminate();
    EXPECT_EQ(Telemetry::shared().sentEvents, QStringList{"heartbeat"});
}

TEST(AppDelegateTest, LaunchAloneTriggersNoReconfiguration) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    QWidget* panel = f.panel().panel();
    f.settle(3);
    EXPECT_EQ(f.panel().panel(), panel);
    const QStringList calls = f.capture->calls;
    EXPECT_EQ(calls.count("startScreenshotWatcher"), 1);
    EXPECT_EQ(calls.count("startDownloadWatcher"), 1);
    EXPECT_TRUE(f.capture->deleted.isEmpty());
}

TEST(AppDelegateTest, SettingsReconfigureTheirServices) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    f.capture->calls.clear();
    f.prefs.set(pref::screenshotImportEnabled, true);
    f.prefs.set(pref::screenshotFolderPath, std::optional<QString>("/tmp/shots"));
    f.prefs.set(pref::downloadImportEnabled, false);
    f.settle();
    EXPECT_EQ(f.capture->calls,
              QStringList({"startScreenshotWatcher", "startScreenshotWatcher", "startDownloadWatcher"}));

    QWidget* before = f.panel().panel();
    f.panel().show();
    f.prefs.set(pref::appearance, AppearancePreference::dark);
    f.settle();
    EXPECT_NE(f.panel().panel(), before);  // rebuilt with the new appearance
    EXPECT_TRUE(f.panel().isVisible());    // and shown again

    f.prefs.set(pref::undoPaste, false);
    f.delegate->pasteUndo().arm(std::nullopt, QString("x"), 0);
    f.settle();
    EXPECT_FALSE(f.delegate->interceptor().undoEnabled);
    EXPECT_FALSE(f.delegate->pasteUndo().plan);  // dropped at once
    EXPECT_FALSE(f.delegate->pasteUndo().enabled);
}

TEST(AppDelegateTest, RetentionChangesPruneOnceAfterAQuietSecond) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    for (int i = 0; i < 5; ++i)
        f.repository().recordItem(marrowdeck::ClipboardItem::textItem("text " + std::to_string(i), std::nullopt,
                                                                      std::nullopt, std::chrono::system_clock::now()));
    f.prefs.set(pref::retentionDays, qint64(0));
    f.settle(0.5);
    f.prefs.set(pref::maxItems, qint64(2));
    f.settle(0.9);
    EXPECT_EQ(f.repository().itemCount(), 5);
    f.settle(0.2);
    EXPECT_EQ(f.repository().itemCount(), 2);
}

TEST(AppDelegateTest, PruneOrClearThatFailsLeavesEveryImageFile) {
    const struct {
        const char* what;
        std::function<void(ShellFixture&)> act;
    } cases[] = {
        {"prune after a setting change",
         [](ShellFixture& f) {
             f.prefs.set(pref::maxItems, qint64(1));
             f.settle(1.1);
         }},
        {"clear from the settings", [](ShellFixture& f) { f.model().settingsActions.clearHistory(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShellFixture f;
        ASSERT_TRUE(f.launch());
        f.repository().recordItem(f.imageItem("old"));
        f.repository().recordItem(
            marrowdeck::ClipboardItem::textItem("newer", std::nullopt, std::nullopt, std::chrono::system_clock::now()));
        // The database refuses every delete from now on.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((f.dataFolder() + "/history.sqlite").toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE DELETE ON item BEGIN SELECT RAISE(ABORT, 'no'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        f.capture->deleted.clear();
        c.act(f);
        EXPECT_TRUE(f.capture->deleted.isEmpty());
        EXPECT_EQ(f.repository().itemCount(), 2);
    }
}
