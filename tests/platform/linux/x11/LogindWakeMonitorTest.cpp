#include "platform/linux/LogindWakeMonitor.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>

#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

void prepareForSleep(QDBusConnection bus, bool sleeping) {
    QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/login1",
                                                     "org.freedesktop.login1.Manager", "PrepareForSleep");
    signal << sleeping;
    bus.send(signal);
}

// The session bus of the test stands in for the system bus, with this
// process owning logind's name.
TEST(LogindWakeMonitorTest, ResumingFromSleepIsAWakeAndGoingToSleepIsNot) {
    QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "logind");
    ASSERT_TRUE(logind.isConnected());
    ASSERT_TRUE(logind.registerService("org.freedesktop.login1"));
    LogindWakeMonitor monitor(QDBusConnection::sessionBus());
    ASSERT_TRUE(monitor.isConnected());
    QSignalSpy woke(&monitor, &WakeMonitor::didWake);

    prepareForSleep(logind, true);
    prepareForSleep(logind, false);
    ASSERT_TRUE(woke.wait(testsupport::promptDeadlineMs));
    EXPECT_EQ(woke.count(), 1);

    // Anyone else on the bus sending the same signal is not logind.
    QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "impostor");
    prepareForSleep(impostor, false);
    prepareForSleep(logind, false);
    ASSERT_TRUE(woke.wait(testsupport::promptDeadlineMs));
    EXPECT_EQ(woke.count(), 2);
    QDBusConnection::disconnectFromBus("impostor");
    QDBusConnection::disconnectFromBus("logind");
}

TEST(LogindWakeMonitorTest, WithoutABusNothingIsReported) {
    LogindWakeMonitor monitor(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(monitor.isConnected());
}

}  // namespace
}  // namespace stashwell
