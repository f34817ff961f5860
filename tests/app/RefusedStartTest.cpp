#include <gtest/gtest.h>

#include "app/RefusedStart.h"
#include "platform/fake/FakeNotifications.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;

// A start from the desktop's menu has no terminal: the notification is
// where that person hears why nothing opened.
TEST(RefusedStartTest, TheRefusalGoesToTheLogAndToADesktopNotification) {
    testsupport::LogCapture log;
    FakeNotifications notifications;
    refusedStart::report(notifications);
    EXPECT_EQ(log.count("[app] error: " + refusedStart::reason), 1);
    ASSERT_EQ(notifications.shown.size(), 1);
    EXPECT_EQ(notifications.shown[0], refusedStart::title + ": " + refusedStart::body);

    notifications.available = false;
    refusedStart::report(notifications);
    EXPECT_EQ(log.count("[app] warning: couldn't show the refused start's notice: no notification service"),
              1);
}
