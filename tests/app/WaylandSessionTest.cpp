#include <gtest/gtest.h>

#include "app/WaylandSession.h"
#include "platform/fake/FakeNotifications.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;

TEST(WaylandSessionTest, EitherTheDisplayOrTheSessionTypeTellsAWaylandSession) {
    const struct Case {
        QByteArray waylandDisplay, sessionType;
        bool wayland;
    } cases[] = {
        {"wayland-0", "wayland", true}, {"wayland-0", "", true}, {"", "wayland", true},
        {"", "Wayland ", true},         {"", "x11", false},      {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waylandDisplay.toStdString() + "|" + c.sessionType.toStdString());
        EXPECT_EQ(waylandSession::isWaylandSession(c.waylandDisplay, c.sessionType), c.wayland);
    }
}

TEST(WaylandSessionTest, TheReportGoesToTheLogAndTheUserOnce) {
    testsupport::LogCapture log;
    FakeNotifications notifications;
    waylandSession::report(notifications);
    EXPECT_EQ(log.count("[app] warning: wayland session: only XWayland applications are seen"), 1);
    ASSERT_EQ(notifications.shown.size(), 1);
    EXPECT_TRUE(notifications.shown[0].startsWith("Stashwell sees only X11 applications: "));

    notifications.available = false;
    waylandSession::report(notifications);
    EXPECT_EQ(log.count("[app] warning: couldn't show the Wayland notice: no notification service"), 1);
}
