/*
 * Runs the meeting notifier against a fake Google server, clock, notification service and wake
 * monitor, so that no test depends on real time or a network. The rig is loaded with calendar
 * answers first. A rescheduling then reads them and plans notifications, and moving the fake clock
 * forward posts those that fall due. Answers to a posted notification, and direct calls of open(),
 * end in the fake workspace's list of opened links, which the tests inspect. Pending identifiers
 * show what is still planned between these steps.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSignalSpy>

#include "CalendarRig.h"
#include "calendar/MeetingLinkOpener.h"
#include "calendar/MeetingNotifier.h"
#include "foundation/PreferenceKeys.h"
#include "foundation/Preferences.h"
#include "platform/fake/FakeNotifications.h"
#include "platform/fake/FakeWakeMonitor.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;
using testsupport::CalendarRig;
using testsupport::FakeGoogleServer;

namespace {

const QString ann = QStringLiteral("ann@work.com");

// Events starting `seconds` after the rig's now (Monday 2 March 2026).
QJsonObject meeting(const QString& id, const QString& title, int seconds, const QString& link = {},
                    bool allDay = false) {
    // The offset counts from a fresh clock, not from the rig's, so it holds only for events built
    // before the rig's clock is advanced.
    const QDateTime start = FakeClock().now().addSecs(seconds);
    QJsonObject item{
        {QStringLiteral("id"), id},
        {QStringLiteral("summary"), title},
        {QStringLiteral("htmlLink"), QStringLiteral("https://www.google.com/calendar/event?eid=") + id}};
    // An all-day event carries a date without a time, and `seconds` plays no part in it. The end
    // date is the day after, since Google Calendar treats the end as exclusive.
    if (allDay) {
        item.insert(QStringLiteral("start"),
                    QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-03-02")}});
        item.insert(QStringLiteral("end"),
                    QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-03-03")}});
    } else {
        item.insert(QStringLiteral("start"),
                    QJsonObject{{QStringLiteral("dateTime"), start.toString(Qt::ISODate)}});
        item.insert(QStringLiteral("end"),
                    QJsonObject{{QStringLiteral("dateTime"), start.addSecs(1800).toString(Qt::ISODate)}});
    }
    // The key is left out when there is no link, and such a meeting is announced with the text
    // about opening Google Calendar.
    if (!link.isEmpty()) item.insert(QStringLiteral("hangoutLink"), link);
    return item;
}

// Member order matters here: the notifier is built from references to the members above it, so it
// must be declared last. It is then also destroyed first, while everything it refers to still
// exists.
struct NotifierRig : CalendarRig {
    explicit NotifierRig(const QJsonArray& events) : CalendarRig({ann}) {
        // The one account owns one calendar with the same address, which is why `ann` appears
        // twice in the events key and in the identifiers that the tests expect.
        lists[ann] = {200, items({calendar(ann)}), 0, {}};
        this->events[{ann, ann}] = {200, items(events), 0, {}};
    }
    // Runs one rescheduling and waits for its end.
    int reschedule() {
        // Stays empty until the run reports its count, which lets a run that plans nothing (0) be
        // told from one that has not ended. The connection is made before the call so that an
        // early signal is not missed, and it is single-shot because the lambda refers to this
        // local variable, which later runs must not touch.
        std::optional<int> planned;
        QObject::connect(
            &notifier, &MeetingNotifier::rescheduled, &notifier, [&](int n) { planned = n; },
            Qt::SingleShotConnection);
        notifier.reschedule();
        return wait(planned);
    }

    Preferences prefs{defaults};
    FakeNotifications notifications;
    FakeWakeMonitor wake;
    MeetingLinkOpener links{workspace};
    MeetingNotifier notifier{
        MeetingNotifier::Dependencies{service(), prefs, notifications, clock, &wake, links}};
};

// The lead time here is 30 seconds, so the alert for the meeting at 33 s is due at 3 s and is
// planned, while the one at 32 s would be due at 2 s and is refused. The all-day event gets none,
// which leaves "ok" and "later".
TEST(MeetingNotifierTest, PlansTheTimedMeetingsThatAreFarEnoughAheadAndPostsThemOnTime) {
    testsupport::LogCapture logs;
    NotifierRig rig({meeting("soon", "Too soon", 32),  // alert 2 s away: too late
                     meeting("ok", "", 33, "https://meet.google.com/abc-defg-hij"),
                     meeting("day", "Holiday", 0, {}, true), meeting("later", "Review", 3600)});
    ASSERT_EQ(rig.reschedule(), 2);
    EXPECT_EQ(logs.count(QStringLiteral("[calendar] scheduled 2 meeting notifications")), 1);
    // The identifier ends in the meeting's start in epoch seconds, so the same event at another
    // time has another identifier.
    const QString start = QString::number(rig.clock.now().addSecs(33).toSecsSinceEpoch());
    EXPECT_EQ(rig.notifier.pendingIdentifiers().first(),
              QStringLiteral("meeting.ann@work.com/ann@work.com/ok.") + start);

    // The two steps enclose the due moment: nothing may be posted at 2.9 s, and the notification
    // must be there at 3.1 s.
    rig.clock.advance(2.9);
    EXPECT_TRUE(rig.notifications.posted.isEmpty());
    rig.clock.advance(0.2);
    ASSERT_EQ(rig.notifications.posted.size(), 1);
    EXPECT_EQ(rig.notifications.posted[0].title, QStringLiteral("(No title)"));
    EXPECT_EQ(rig.notifications.posted[0].body,
              QStringLiteral("Starts in 30 seconds. Click to join the Google Meet."));
    EXPECT_EQ(rig.notifier.pendingIdentifiers().size(), 1);

    // The Join button opens the meeting; a dismissal opens nothing.
    rig.notifications.answer(0, QStringLiteral("dismissed"));
    EXPECT_TRUE(rig.workspace.opened.isEmpty());
    rig.notifications.answer(0, MeetingNotifier::joinAction);
    ASSERT_EQ(rig.workspace.opened.size(), 1);
    EXPECT_EQ(rig.workspace.opened[0].host(), QStringLiteral("meet.google.com"));

    // With a lead of 120 s the alert for "later" moves from 3570 s to 3480 s. The clock goes to
    // 3303.1 s, where that is still ahead, then after the rescheduling to 3483.1 s, just past it.
    rig.prefs.set(pref::meetingNotificationLeadSeconds, qint64(120));
    rig.clock.advance(60 * 55);
    EXPECT_EQ(rig.reschedule(), 1);
    rig.clock.advance(60 * 3);
    ASSERT_EQ(rig.notifications.posted.size(), 2);
    EXPECT_EQ(rig.notifications.posted[1].body,
              QStringLiteral("Starts in 2 minutes. Click to open it in Google Calendar."));
}

TEST(MeetingNotifierTest, KeepsTheFortyEarliestAndClearsEverythingWhenTurnedOff) {
    QJsonArray many;
    // Appended latest first, from i = 50 at 60 minutes down to i = 1 at 11 minutes. Keeping the
    // first forty as listed would therefore keep the wrong ones; the expected first is event 1.
    for (int i = 50; i > 0; --i) many.append(meeting(QString::number(i), QStringLiteral("M"), (10 + i) * 60));
    NotifierRig rig(many);
    EXPECT_EQ(rig.reschedule(), 40);
    EXPECT_TRUE(rig.notifier.pendingIdentifiers().first().startsWith(
        QStringLiteral("meeting.ann@work.com/ann@work.com/1.")));

    // The calendar unreachable: what was planned stays.
    rig.lists[ann] = {500, "{}", 0, {}};
    rig.clock.advance(1);
    // The signal reports what this run planned, not what is pending, so a failed run gives 0 while
    // forty notifications remain.
    EXPECT_EQ(rig.reschedule(), 0);
    EXPECT_EQ(rig.notifier.pendingIdentifiers().size(), 40);
    // No notification service: the same.
    rig.notifications.available = false;
    EXPECT_EQ(rig.reschedule(), 0);
    EXPECT_EQ(rig.notifier.pendingIdentifiers().size(), 40);

    // The notification service is still unavailable at this point, so turning the preference off
    // has to clear the plan even then.
    rig.prefs.set(pref::meetingNotificationsEnabled, false);
    EXPECT_EQ(rig.reschedule(), 0);
    EXPECT_TRUE(rig.notifier.pendingIdentifiers().isEmpty());
}

TEST(MeetingNotifierTest, RunsEveryFiveMinutesAndOnWakeButNeverTwiceAtOnce) {
    NotifierRig rig({meeting("a", "A", 1800)});
    QSignalSpy runs(&rig.notifier, &MeetingNotifier::rescheduled);
    // Waits for exactly n runs. A surplus run that has already happened makes the comparison fail
    // until the deadline, so it is not overlooked.
    const auto waitForRuns = [&](qsizetype n) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return runs.count() == n; }, testsupport::promptDeadlineMs));
    };
    rig.notifier.start();
    // No time passes, so the first run has to come from the start itself and not from the
    // five-minute interval.
    rig.clock.advance(0);
    waitForRuns(1);
    EXPECT_EQ(rig.notifier.pendingIdentifiers().size(), 1);

    rig.wake.wake();
    rig.wake.wake();  // while that run waits for the calendar: dropped
    waitForRuns(2);
    rig.clock.advance(MeetingNotifier::rescheduleSeconds);
    waitForRuns(3);
    // One request for the calendar list per run: start, wake and interval. A second wake that was
    // not dropped would add a fourth.
    EXPECT_EQ(rig.requestsTo(FakeGoogleServer::calendarListPath), 3);
}

TEST(MeetingNotifierTest, OpensOnlyHttpsLinksAndFallsBackToThePage) {
    NotifierRig rig({});
    const QString page = QStringLiteral("https://calendar.google.com/calendar/event?eid=x");
    const struct {
        const char* name;
        QMap<QString, QString> info;
        QString opened;  // empty: nothing
    } cases[] = {
        {"zoom", {{"url", "https://zoom.us/j/123"}, {"provider", "zoom"}}, "https://zoom.us/j/123"},
        {"file link",
         {{"url", "file:///etc/passwd"}, {"provider", "other"}, {"page", page}},
         page + "&authuser="},
        {"capital scheme",
         {{"url", "HTTPS://zoom.us/j/123"}, {"provider", "zoom"}, {"page", page}},
         page + "&authuser="},
        {"unknown provider", {{"url", "https://zoom.us/j/123"}, {"provider", "skype"}}, ""},
        {"nothing", {{"account", ann}}, ""},
    };
    for (const auto& c : cases) {
        // All cases share one rig, so links opened by the previous case must go before the count
        // is checked.
        rig.workspace.opened.clear();
        rig.notifier.open(c.info);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(rig.workspace.opened.isEmpty()) << c.name;
        } else {
            ASSERT_EQ(rig.workspace.opened.size(), 1) << c.name;
            EXPECT_EQ(rig.workspace.opened[0].toString().toStdString(), c.opened.toStdString()) << c.name;
        }
    }
    // Lead times under a minute are given in seconds, and 60 is the singular case; 300 / 60 gives
    // 5 minutes.
    EXPECT_EQ(MeetingNotifier::leadTimeText(15), QStringLiteral("15 seconds"));
    EXPECT_EQ(MeetingNotifier::leadTimeText(60), QStringLiteral("1 minute"));
    EXPECT_EQ(MeetingNotifier::leadTimeText(300), QStringLiteral("5 minutes"));
}

}  // namespace
