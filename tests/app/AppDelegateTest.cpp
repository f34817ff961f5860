/*
 * Launches the whole application delegate and checks what start-up, later setting changes and
 * termination do to its services. Preconditions such as stored settings, folders and trust are put
 * in place before launch(), because the launch reads them. After that a test changes a preference,
 * the pasteboard or a signal, and settle() lets queued work and delays run. Several delays restart
 * with each change, so the tests check just before and just after the expected moment. Results are
 * read from the platform fakes, the log and the history database.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include "ShellFixture.h"
#include "app/CaptureFailureNotice.h"
#include "app/SettingsSaveNotice.h"
#include "app/UpdateManager.h"
#include "calendar/GoogleCalendarService.h"
#include "calendar/MeetingNotifier.h"
#include "palette/OnboardingTour.h"
#include "services/CaptureCoordinator.h"
#include "services/ClipboardMonitor.h"
#include "services/HistoryUpkeep.h"
#include "services/PasteKeyInterceptor.h"

using namespace stashwell;
using testsupport::ShellFixture;

TEST(AppDelegateTest, UnopenableDatabaseAlertsQuitsAndLeavesTheFileAlone) {
    ShellFixture f;
    // SQLite creates a missing file but not a missing folder, so the folder has to exist before
    // the database is opened.
    QDir().mkpath(f.dataFolder());
    // Another program's database (a damaged history is offered a repair instead).
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((f.dataFolder() + "/history.sqlite").toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes (body TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the bytes are read, so the snapshot below is the finished file with no
        // connection still holding it.
        sqlite3_close(db);
    }
    // The file's bytes before the launch, compared at the end to prove that the failed start wrote
    // nothing into a database it does not own.
    QByteArray garbage;
    {
        QFile file(f.dataFolder() + "/history.sqlite");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        garbage = file.readAll();
    }
    EXPECT_FALSE(f.launch());
    // ASSERT stops the test here if no alert was raised, since the next lines read the first
    // element.
    ASSERT_EQ(f.fake.dialogs->alerts.size(), 1u);
    EXPECT_EQ(f.fake.dialogs->alerts[0].message, "Stashwell couldn't open its history database.");
    EXPECT_FALSE(f.fake.dialogs->alerts[0].informativeText.isEmpty());
    EXPECT_EQ(f.fake.application->terminateCount, 1);
    // A null capture and monitor show that the launch gave up before creating them, not that they
    // were created and then stopped.
    EXPECT_EQ(f.delegate->capture(), nullptr);  // nothing else started
    EXPECT_EQ(f.delegate->monitor(), nullptr);
    EXPECT_FALSE(f.fake.statusItem->visible);
    EXPECT_TRUE(f.log.lines().filter("launched").isEmpty());
    QFile file(f.dataFolder() + "/history.sqlite");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST(AppDelegateTest, LaunchStartsEveryServiceInOrderAndLogsTheLaunchLine) {
    ShellFixture f;
    f.fake.accessibility->trusted = true;
    f.prefs.set(pref::screenshotImportEnabled, true);
    // Both folders have to exist before the launch, because a watcher whose folder is missing
    // reports an error instead of running.
    f.fake.fileSystem->addFolder(f.prefs.screenshotFolderURL());
    f.fake.fileSystem->addFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    f.pasteboard.copyTextFromElsewhere("on the clipboard before launch");
    ASSERT_TRUE(f.launch());
    EXPECT_EQ(f.delegate->images()->directory(), f.dataFolder() + "/Images");
    EXPECT_TRUE(f.delegate->capture()->screenshotWatcherRunning());
    EXPECT_TRUE(f.delegate->capture()->downloadWatcherRunning());
    EXPECT_TRUE(QFile::exists(f.dataFolder() + "/history.sqlite"));
    // The monitor runs, and what was on the clipboard at launch is not taken.
    EXPECT_FALSE(f.delegate->monitor()->isPolling());
    f.pasteboard.copyTextFromElsewhere("copied after launch");
    // The copy is taken up on a later turn, so the history is read only after a settle.
    f.settle();
    ASSERT_EQ(f.items().size(), 1u);
    EXPECT_EQ(f.items()[0].text, std::optional<std::string>("copied after launch"));
    EXPECT_TRUE(f.fake.statusItem->visible);
    EXPECT_EQ(f.fake.statusItem->accessibleName, "Stashwell");
    EXPECT_TRUE(f.prefs.get(pref::hasCompletedOnboarding));
    EXPECT_TRUE(f.delegate->meetingNotifier()->isRunning());
    // The whole line is matched, so a changed default for the trigger, the double command or the
    // login item fails here too. The count of 1 rules out a second launch line.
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
    // The three cases are a first start by hand, which shows the panel with the tour; a later
    // start by hand, which shows the panel alone; and a start at login, which shows nothing even
    // though the welcome was never seen.
    struct Case {
        bool seenWelcome;
        bool loginItem;
        bool shown;
        bool onboarding;
    };
    for (const Case c :
         {Case{false, false, true, true}, Case{true, false, true, false}, Case{false, true, false, false}}) {
        ShellFixture f;
        f.prefs.set(pref::hasSeenWelcome, c.seenWelcome);
        f.fake.loginItem->launchedAtLogin = c.loginItem;
        ASSERT_TRUE(f.launch());
        // The panel is not shown inside launch() itself, but it must be up 0.4 seconds later.
        EXPECT_FALSE(f.panel().isVisible());
        f.settle(0.4);
        EXPECT_EQ(f.panel().isVisible(), c.shown);
        EXPECT_EQ(f.model().overlay() == PaletteOverlay::onboarding, c.onboarding);
        if (c.onboarding) {
            EXPECT_EQ(f.model().onboarding().step(), 0);
        }
    }
}

TEST(AppDelegateTest, MissingAccessibilityIsAskedForAfterLaunch) {
    ShellFixture f;
    f.fake.accessibility->trusted = false;
    f.fake.loginItem->launchedAtLogin = true;  // asked even for a login-item start
    ASSERT_TRUE(f.launch());
    // The request has to fall between 1.1 and 1.3 seconds after launch, so a shorter or longer
    // delay in the delegate fails one of the two checks.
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
    // The launch leaves this mark behind. It is what keeps a later launch from clearing the
    // shortcut again.
    EXPECT_TRUE(f.defaults.boolValue("migrated.pickColorShortcut"));

    // A second shell with its own defaults, standing for a later launch where the mark is already
    // stored. The same combination must now survive.
    ShellFixture again;
    again.defaults.setValue("migrated.pickColorShortcut", true);
    again.shortcuts().setShortcut("pickColor", old);
    ASSERT_TRUE(again.launch());
    EXPECT_EQ(again.shortcuts().shortcut("pickColor"), old);  // recorded again by the user: kept
}

TEST(AppDelegateTest, SilentModeRepairAndSubscription) {
    ShellFixture f;
    // The earlier silent mode left the alert volume at 0 and the sounds off.
    f.fake.soundSettings->volume = 0;
    f.fake.soundSettings->sounds = false;
    // The volume the repair puts back. It is stored as a 64-bit integer, and the alert volume goes
    // from 0 to this 60 during launch.
    f.defaults.setValue("silentScreenshots.previousAlertVolume", qint64(60));
    ASSERT_TRUE(f.launch());
    // The shortcut signal below mutes the sounds only because silent mode is on at this point.
    EXPECT_TRUE(f.prefs.get(pref::silentScreenshots));
    EXPECT_EQ(f.fake.soundSettings->volume, 60);
    // A screenshot shortcut mutes the shutter only while silent mode is on.
    f.fake.soundSettings->sounds = true;
    // Emitted by hand, so no real key press is needed to reach the delegate's connection to this
    // signal.
    emit f.delegate->interceptor().screenshotShortcutPressed(true);
    EXPECT_EQ(f.fake.soundSettings->sounds, false);
    f.prefs.set(pref::silentScreenshots, false);
    EXPECT_EQ(f.fake.soundSettings->sounds, true);  // turning it off restores at once
    // The same signal with silent mode off. The sounds were restored just above, so a wrongly kept
    // mute would show.
    emit f.delegate->interceptor().screenshotShortcutPressed(true);
    EXPECT_EQ(f.fake.soundSettings->sounds, true);
}

TEST(AppDelegateTest, MeetingsAreReplannedOnceASecondAfterTheLastChange) {
    ShellFixture f;
    // An account has to exist before launch so that removing it later counts as a change.
    f.defaults.setValue("calendar.accounts",
                        QString::fromUtf8(encodeCalendarAccounts({{"a@example.org", {}}})));
    ASSERT_TRUE(f.launch());
    MeetingNotifier& notifier = *f.delegate->meetingNotifier();
    const int atStart = notifier.replanCount();
    f.settle(5);
    EXPECT_EQ(notifier.replanCount(), atStart);  // the subscription's first value does not re-plan
    // The first change is at 0 seconds and the account removal at 0.5. At 1.4 nothing has been
    // planned, although a second has passed since the first change; at 1.6 there is one new plan.
    // So each change restarts the wait, and both share one plan.
    f.prefs.set(pref::meetingNotificationLeadSeconds, qint64(60));
    f.settle(0.5);
    f.delegate->calendar()->removeAccount("a@example.org");
    f.settle(0.9);
    EXPECT_EQ(notifier.replanCount(), atStart);
    f.settle(0.2);
    EXPECT_EQ(notifier.replanCount(), atStart + 1);
}

TEST(AppDelegateTest, AfterAnUpdateThePendingNoticeHoldsTheNewVersion) {
    ShellFixture f;
    // A stored version that differs from the running one makes this launch count as an update.
    // With none stored it would count as an install.
    f.defaults.setValue("telemetry.lastVersion", QString("0.1"));
    ASSERT_TRUE(f.launch());
    EXPECT_EQ(f.delegate->telemetry().launchKind(), "update");
    EXPECT_EQ(f.defaults.stringValue("pendingUpdateNotice"), QString(STASHWELL_VERSION));
}

TEST(AppDelegateTest, WithoutAServiceAddressTheLaunchAsksNobody) {
    for (const bool configured : {false, true}) {
        SCOPED_TRACE(configured);
        ShellFixture f(true);  // a release build: the gate runs
        // Without this key the program has no service to ask. The other pass keeps the address the
        // fixture supplies.
        if (!configured) f.defaults.remove("serverURL");
        // A minimum once received: only a configured service's word counts.
        f.defaults.setValue("minimumBuildSeen", qint64(999'999));
        ASSERT_TRUE(f.launch());
        // The stored minimum is far above the build number, so it blocks the program when a
        // service is configured and must be ignored when none is.
        EXPECT_EQ(f.delegate->updates()->isBlocked(), configured);
        EXPECT_EQ(f.delegate->telemetry().sentEvents, configured ? QStringList{"install"} : QStringList{});
        // No identifier is created unless there is a service to send it to.
        EXPECT_EQ(f.defaults.hasStoredValue("installId"), configured);
        EXPECT_EQ(f.model().onboarding().offersVideo(), configured);
        // The kind of launch is worked out locally, so it is the same in both passes even though
        // only one of them reports it.
        EXPECT_EQ(f.delegate->telemetry().launchKind(), "install");
    }
}

TEST(AppDelegateTest, GoogleIsReachedAtItsOwnAddressesWhateverTheSettingsFileSays) {
    ShellFixture f;
    for (const char* key :
         {"google.endpoint.calendarApi", "google.endpoint.authorization", "google.endpoint.token",
          "google.endpoint.revocation", "google.endpoint.userInfo"})
        f.defaults.setValue(key, QString("https://elsewhere.example"));
    ASSERT_TRUE(f.launch());
    // A default-constructed value holds the built-in addresses and serves as the expected result,
    // so the test need not repeat them.
    const GoogleEndpoints google;
    const GoogleEndpoints& used = f.delegate->calendar()->auth().endpoints();
    EXPECT_EQ(used.calendarApi, google.calendarApi);
    EXPECT_EQ(used.authorization, google.authorization);
    EXPECT_EQ(used.token, google.token);
    EXPECT_EQ(used.revocation, google.revocation);
    EXPECT_EQ(used.userInfo, google.userInfo);
}

TEST(AppDelegateTest, TerminationSendsPendingCountsAndRestoresSounds) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    // Drops what the launch itself reported, so the lists checked below hold only what termination
    // sends.
    f.delegate->telemetry().sentEvents.clear();
    f.prefs.set(pref::silentScreenshots, true);
    emit f.delegate->interceptor().screenshotShortcutPressed(true);
    ASSERT_EQ(f.fake.soundSettings->sounds, false);
    // Nothing has been counted yet, so this first call sends no report, but it must still restore
    // the sounds.
    f.delegate->willTerminate();
    EXPECT_TRUE(f.delegate->telemetry().sentEvents.isEmpty());
    EXPECT_EQ(f.fake.soundSettings->sounds, true);  // the shutter sound is back
    // Gives the next call a pending count to report.
    f.delegate->telemetry().recordOpen("hotkey");
    // Nothing listens at the service's address: the report is refused while
    // the quit waits for it.
    QTimer::singleShot(0, f.delegate.get(), [&f] {
        while (!f.fake.http->pending.isEmpty())
            f.fake.http->answer(stashwell::PlatformError{"Connection refused", 1});
    });
    f.delegate->willTerminate();
    // The heartbeat is listed although it was refused: the list records what was sent, not what
    // was received.
    EXPECT_EQ(f.delegate->telemetry().sentEvents, QStringList{"heartbeat"});
}

TEST(AppDelegateTest, LaunchAloneTriggersNoReconfiguration) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    // The widget's address is kept, because a rebuilt panel would normally have another one.
    QWidget* panel = f.panel().panel();
    // Taken after launch, so the lines that start-up writes are on both sides of the comparison
    // and only later ones would make it fail.
    const QStringList watchLines = f.log.lines().filter("watch");
    // Three seconds outlast the one-second quiet periods used for planning and pruning, so delayed
    // work started by the launch would show up here.
    f.settle(3);
    EXPECT_EQ(f.panel().panel(), panel);
    EXPECT_EQ(f.log.lines().filter("watch"), watchLines);  // no watcher started again
}

TEST(AppDelegateTest, SettingsReconfigureTheirServices) {
    ShellFixture f;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    f.fake.fileSystem->addFolder(downloads);
    f.fake.fileSystem->addFolder("/tmp/shots");
    ASSERT_TRUE(f.launch());
    EXPECT_TRUE(f.delegate->capture()->downloadWatcherRunning());
    // The watcher follows the setting without a settle. Only the downloads folder and /tmp/shots
    // were added, so the default screenshot folder gives an error.
    f.prefs.set(pref::screenshotImportEnabled, true);
    EXPECT_TRUE(f.delegate->capture()->screenshotWatcherError());  // the default folder is not there
    f.prefs.set(pref::screenshotFolderPath, std::optional<QString>("/tmp/shots"));
    EXPECT_TRUE(f.delegate->capture()->screenshotWatcherRunning());  // the new folder, read at once
    // Turning the import off stops its watcher at once, again with no settle in between.
    f.prefs.set(pref::downloadImportEnabled, false);
    EXPECT_FALSE(f.delegate->capture()->downloadWatcherRunning());

    QWidget* before = f.panel().panel();
    // The panel is open while the appearance changes, so the check further down can show that the
    // change does not close it.
    f.panel().show();
    f.prefs.set(pref::appearance, AppearancePreference::dark);
    f.settle();
    EXPECT_EQ(f.panel().panel(), before);  // the same panel, in the new appearance
    EXPECT_TRUE(f.panel().wantsDark());
    // Lightness runs from 0 to 255, so below 128 the window colour is in the darker half.
    EXPECT_LT(before->palette().color(QPalette::Window).lightness(), 128);
    EXPECT_TRUE(f.panel().isVisible());

    f.prefs.set(pref::undoPaste, false);
    // Armed before the setting has arrived, so there is a plan to lose. This shows that switching
    // the feature off also drops a plan already made, rather than only refusing new ones.
    f.delegate->pasteUndo().arm(
        RunningApplication{5, "org.gnome.Terminal", "Terminal", "gnome-terminal-server", 1}, QString("x"));
    ASSERT_TRUE(f.delegate->pasteUndo().plan);  // the setting reaches paste undo on a later turn
    f.settle();
    EXPECT_FALSE(f.delegate->interceptor().undoEnabled);
    EXPECT_FALSE(f.delegate->pasteUndo().plan);  // dropped at once
    EXPECT_FALSE(f.delegate->pasteUndo().enabled);
}

TEST(AppDelegateTest, RetentionChangesPruneOnceAfterAQuietSecond) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    for (int i = 0; i < 5; ++i)
        f.repository().recordItem(marrowdeck::ClipboardItem::textItem(
            "text " + std::to_string(i), std::nullopt, std::nullopt, std::chrono::system_clock::now()));
    // A retention of 0 days does not empty the history: two items are still there at the end, as
    // the item limit alone asks.
    f.prefs.set(pref::retentionDays, qint64(0));
    f.settle(0.5);
    // The second change comes at 0.5 seconds and restarts the wait. At 1.4 all five items remain;
    // at 1.6 they are down to two.
    f.prefs.set(pref::maxItems, qint64(2));
    f.settle(0.9);
    EXPECT_EQ(f.repository().itemCount(), 5);
    f.settle(0.2);
    EXPECT_EQ(f.repository().itemCount(), 2);
}

TEST(AppDelegateTest, PruneOrClearThatFailsLeavesEveryImageFile) {
    // Two different roads to deletion share one rule: an image file may go only once its row has
    // really been deleted.
    const struct {
        const char* what;
        std::function<void(ShellFixture&)> act;
    } cases[] = {
        {"prune after a setting change",
         [](ShellFixture& f) {
             // A limit of 1 would drop the older of the two items, and 1.1 seconds is past the
             // quiet second, so the prune has been tried by then.
             f.prefs.set(pref::maxItems, qint64(1));
             f.settle(1.1);
         }},
        {"clear from the settings",
         [](ShellFixture& f) {
             f.delegate->upkeep()->clearEverything();
             f.settle();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShellFixture f;
        ASSERT_TRUE(f.launch());
        // The image item is recorded first, which makes it the older one and therefore the one a
        // prune picks.
        f.repository().recordItem(f.imageItem("old"));
        f.repository().recordItem(marrowdeck::ClipboardItem::textItem("newer", std::nullopt, std::nullopt,
                                                                      std::chrono::system_clock::now()));
        // The database refuses every delete from now on.
        sqlite3* db = nullptr;
        // A second connection to the same file. The trigger is stored in the database itself, so
        // it also stops deletes made through the delegate's own connection.
        ASSERT_EQ(sqlite3_open((f.dataFolder() + "/history.sqlite").toUtf8().constData(), &db), SQLITE_OK);
        // ABORT makes the delete statement fail and undoes what it had changed, so both rows have
        // to survive.
        ASSERT_EQ(sqlite3_exec(
                      db, "CREATE TRIGGER refuse BEFORE DELETE ON item BEGIN SELECT RAISE(ABORT, 'no'); END",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        c.act(f);
        // If files were removed before the rows, this one would be gone while its item still
        // pointed to it.
        EXPECT_TRUE(QFile::exists(f.imagesFolder() + "/img.png"));
        EXPECT_EQ(f.repository().itemCount(), 2);
    }
}

TEST(AppDelegateTest, ProblemsAtStartAreToldAndNothingIsTakenOverOnAGuess) {
    // The cases are a clean start, a start that cannot be sure it is the only instance, and one
    // whose settings file could not be read. Only the last two expect a notice.
    struct Case {
        bool soleInstance;
        std::optional<QString> settingsError;
        QStringList alerts;
    } cases[] = {
        {true, std::nullopt, {}},
        {false, std::nullopt, {AppDelegate::uncertainInstanceAlert}},
        {true,
         QString("Stashwell couldn't read its settings file: Permission denied."),
         {AppDelegate::settingsAlert}},
    };
    for (const Case& c : cases) {
        ShellFixture f;
        // The options are given at construction, so the fixture's delegate is replaced before
        // launch to pass in soleInstance.
        f.delegate = std::make_unique<AppDelegate>(
            f.fake.platform, f.prefs, AppDelegate::Options{f.dataFolder(), true, c.soleInstance});
        f.fake.userDefaults->failedLoad = c.settingsError;
        QDir().mkpath(f.imagesFolder());
        // Creates an empty image file that no history item names. The temporary QFile closes it at
        // the end of the statement.
        QFile(f.imagesFolder() + "/ANOTHER-COPYS.png").open(QIODevice::WriteOnly);
        ASSERT_TRUE(f.launch());
        QStringList notices;
        for (const AlertRequest& notice : f.fake.dialogs->notices) notices << notice.message;
        EXPECT_EQ(notices, c.alerts);
        EXPECT_TRUE(f.fake.dialogs->alerts.empty()) << "no start-up notice waits for an answer";
        // Image files no item refers to are swept only by the one sure instance.
        EXPECT_EQ(QFile::exists(f.imagesFolder() + "/ANOTHER-COPYS.png"), !c.soleInstance);
    }
}

// A start at login may tell of a problem with nobody there to read it: the
// copies made while its notice is up, from the first on, reach the history.
TEST(AppDelegateTest, CopiesMadeWhileAStartUpNoticeIsUpAreKept) {
    ShellFixture f;
    // Text where a number belongs is the settings problem that brings up the notice in this test.
    f.defaults.setValue("maxItems", QString("lots"));
    // Built after the bad value is stored, and the new delegate is given this object in place of
    // the fixture's preferences.
    Preferences prefs(f.defaults);
    f.delegate =
        std::make_unique<AppDelegate>(f.fake.platform, prefs, AppDelegate::Options{f.dataFolder(), true});
    f.pasteboard.copyTextFromElsewhere("on the clipboard before the start");
    int copies = 0;
    const auto copyWhileUp = [&f, &copies] {
        for (int i = 0; i < 3; ++i) {
            f.pasteboard.copyTextFromElsewhere(QString("copy %1 while the notice is up").arg(++copies));
            // Each copy gets time to be recorded before the next one replaces it on the
            // pasteboard.
            f.settle(5);
        }
    };
    // The same action is attached to both kinds of message, so copies are made whichever kind the
    // start-up uses. The total of 3 below shows that it ran exactly once.
    f.fake.dialogs->whileModal = copyWhileUp;
    f.fake.dialogs->whileNoticeUp = copyWhileUp;

    ASSERT_TRUE(f.launch());

    ASSERT_EQ(copies, 3) << "the notice was shown once";
    QStringList texts;
    for (const auto& item : f.items()) texts << QString::fromStdString(item.text.value_or(""));
    // The history lists the newest first. The text copied before the start is absent, while the
    // very first copy made under the notice is there.
    EXPECT_EQ(texts, QStringList({"copy 3 while the notice is up", "copy 2 while the notice is up",
                                  "copy 1 while the notice is up"}));
}

// Settings that cannot be saved (a full disk) are told at the first failure,
// and again only after a save has worked in between; the switch the user
// flipped goes back to the saved value.
TEST(AppDelegateTest, SettingsThatCannotBeSavedAreToldOncePerRunOfFailures) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    // Finishes the saves the launch has started, so that a later failure can only come from the
    // change made in the test.
    f.defaults.endSaves();
    ASSERT_TRUE(f.fake.notifications->shown.isEmpty());
    const QString full =
        "Stashwell couldn't save its settings to /x/preferences.json: write: No space left on device.";
    // Makes one failed attempt: the switch goes off, the save fails, and the value must read as on
    // again. It ends with the switch on, so each call starts from the same state.
    const auto untickAutoPaste = [&f] {
        f.prefs.set(pref::autoPaste, false);
        f.defaults.endSaves();
        EXPECT_TRUE(f.prefs.get(pref::autoPaste)) << "the switch shows a value that was not saved";
        f.prefs.set(pref::autoPaste, true);
    };

    f.defaults.failedSave = full;
    // Two failures in a row with no good save between them, so only the first may be told.
    untickAutoPaste();
    untickAutoPaste();
    ASSERT_EQ(f.fake.notifications->shown.size(), 1);
    EXPECT_TRUE(f.fake.notifications->shown[0].startsWith(SettingsSaveNotice::title + ": " + full));

    f.defaults.failedSave.reset();
    // This save works and ends the run of failures. The next failure is then news again and brings
    // the total to 2.
    f.defaults.endSaves();
    f.defaults.failedSave = full;
    untickAutoPaste();
    EXPECT_EQ(f.fake.notifications->shown.size(), 2);
}

TEST(AppDelegateTest, CopiesTheHistoryRefusesAreToldOnceInAWhile) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    // Installed through the program's own writer once the launch is over, so start-up is
    // unaffected and each later insert into the history fails.
    f.repository().database()->writer().write([](const marrowdeck::Connection& db) {
        db.execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON item BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    });
    // Three refused copies give three log lines but a single notification: the log keeps each
    // failure, while the user is told once.
    for (int i = 0; i < 3; ++i) {
        f.pasteboard.copyTextFromElsewhere(QString("copy %1").arg(i));
        f.settle();
    }
    ASSERT_EQ(f.fake.notifications->shown.size(), 1);
    EXPECT_TRUE(f.fake.notifications->shown[0].startsWith("Stashwell isn't saving your copies: "));
    EXPECT_TRUE(f.fake.notifications->shown[0].contains("disk is full"));
    EXPECT_EQ(f.log.lines().filter("[capture] warning: couldn't record a copied text: ").size(), 3);
    // One second short of the repeat interval, so another failure is still kept from the user.
    f.settle(CaptureFailureNotice::repeatSeconds - 1);
    f.pasteboard.copyTextFromElsewhere("still failing");
    f.settle();
    EXPECT_EQ(f.fake.notifications->shown.size(), 1);
    // Two more seconds carry the time past the interval. The notice does not repeat by itself; it
    // takes the next refused copy to bring it up.
    f.settle(2);
    f.pasteboard.copyTextFromElsewhere("failing later");
    f.settle();
    EXPECT_EQ(f.fake.notifications->shown.size(), 2);
}
