/*
 * Checks when a running screenshot tool counts as being at work for this session. Most cases use a
 * fake process list with fixed times; the last one starts a real process and reads /proc. A tool
 * counts if it, or a helper it started, began after the given time, and if its user and display
 * fit the session.
 */
#include "services/ScreenshotProcess.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/fake/FakeProcessList.h"
#include "platform/linux/ProcProcessList.h"
#include "support/qt/TestDeadline.h"

#include <unistd.h>

namespace stashwell {
namespace {

constexpr std::int64_t now = 1'700'000'000;
constexpr std::int64_t tool = 40;

TEST(ScreenshotProcessTest, OnlyAToolOfThisSessionThatHasJustBeenAtWorkCounts) {
    struct Case {
        const char* name;
        std::int64_t startedAgo;
        std::int64_t userId = 1000;
        // The inner optional tells a tool with no display at all from one on a named display.
        std::optional<std::optional<QString>> display;  // none: the session's own
        bool unreadable = false;
        // Set only where the tool has a helper process.
        std::optional<std::int64_t> childStartedAgo;
        bool counts = false;
    };
    // The screen number after the dot is ignored when displays are compared. If the environment
    // cannot be read, the user decides: our own tool counts, another user's does not.
    const Case cases[] = {
        {"a fresh short-lived tool", 1, 1000, {}, false, {}, true},
        {"a resident tray tool", 3600, 1000, {}, false, {}, false},
        {"a resident tool that just started a helper", 3600, 1000, {}, false, 1, true},
        {"a resident tool's old helper", 3600, 1000, {}, false, 600, false},
        {"another display's tool", 1, 1000, QString(":1"), false, {}, false},
        {"the same display on another screen", 1, 1000, QString(":0.1"), false, {}, true},
        {"a tool on no display", 1, 1000, std::optional<QString>(), false, {}, false},
        {"another user's tool", 1, 1001, {}, false, {}, false},
        {"another user's tool whose environment is hidden", 1, 1001, {}, true, {}, false},
        {"a tool of ours whose environment is hidden", 1, 1000, {}, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProcessList processes;
        processes.userId = 1000;
        // The fields are process id, name, start time, parent and user. The helper below names the
        // tool as its parent, which is what ties its start to the tool.
        processes.list = {{1, "systemd", now - 7200, 0, 0},
                          {tool, "flameshot", now - c.startedAgo, 1, c.userId}};
        if (c.childStartedAgo)
            processes.list.push_back(
                {tool + 1, "flameshot-helper", now - *c.childStartedAgo, tool, c.userId});
        if (c.display) processes.displays.insert(tool, *c.display);
        if (c.unreadable) processes.unreadable.insert(tool);
        // The bound lies recentScreenshotSeconds before now: a start 1 s ago is inside it, 600 s
        // and 3600 s are outside.
        EXPECT_EQ(isScreenshotProcessRunning(processes, double(now) - recentScreenshotSeconds), c.counts);
    }
}

// A time of 0 lifts the age limit, so a tool started an hour ago counts, but the display must
// still match.
TEST(ScreenshotProcessTest, AnyToolOfThisSessionWhenAskedWithoutATime) {
    FakeProcessList processes;
    processes.list = {{tool, "ksnip", now - 3600}};
    EXPECT_TRUE(isScreenshotProcessRunning(processes, 0));
    processes.displays.insert(tool, QString(":5"));
    EXPECT_FALSE(isScreenshotProcessRunning(processes, 0));
}

// The real process table: a tool of this user on a display that only this
// test uses, so nothing else on the machine can answer for it.
TEST(ScreenshotProcessTest, FindsAFreshToolOfItsOwnDisplayInTheRealProcessTable) {
    QTemporaryDir folder;
    const QString scrot = folder.filePath("scrot");
    // The process takes its name from the file, so a copy of sleep passes for the tool and stays
    // alive for the 30 s asked for below.
    ASSERT_TRUE(QFile::copy("/bin/sleep", scrot));
    QFile::setPermissions(scrot, QFile::ReadOwner | QFile::ExeOwner);
    // The process id keeps test runs at the same time from finding each other's tool.
    const QString ours = QStringLiteral(":stashwell-test-%1").arg(::getpid());
    QProcess shot;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", ours);
    shot.setProcessEnvironment(environment);
    shot.start(scrot, {"30"});
    ASSERT_TRUE(shot.waitForStarted());
    const double justBefore = double(QDateTime::currentSecsSinceEpoch()) - recentScreenshotSeconds;

    ProcProcessList session(QStringLiteral("/proc"), std::optional(ours));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isScreenshotProcessRunning(session, justBefore); },
                                testsupport::promptDeadlineMs));
    // Asked after the tool has been found once, so a negative answer comes from the other display
    // and not from a process that is yet to appear.
    ProcProcessList otherSession(QStringLiteral("/proc"), std::optional(ours + QStringLiteral("-other")));
    EXPECT_FALSE(isScreenshotProcessRunning(otherSession, justBefore));
    shot.kill();
    // Waits for the end before the process object and the folder holding its program are
    // destroyed.
    shot.waitForFinished();
}

}  // namespace
}  // namespace stashwell
