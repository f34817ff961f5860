#include "platform/linux/DBusNotifications.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>

#include "support/qt/EmptySessionBus.h"
#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

// A notification service of the test's own on the private session bus: it
// keeps what it was asked to show and numbers the notices from 7.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice {
        QString summary;
        QString body;
        QStringList actions;
    };

    explicit NotificationService(QDBusConnection bus) : bus_(bus) {
        bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                            QDBusConnection::ExportAllSlots);
    }
    void invoke(uint id, const QString& action) { emitSignal("ActionInvoked", {id, action}); }
    void closed(uint id) { emitSignal("NotificationClosed", {id, 2u}); }

    QList<Notice> notices;

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        notices.append({summary, body, actions});
        return uint(6 + notices.size());
    }

private:
    void emitSignal(const char* name, const QVariantList& arguments) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QString::fromLatin1(name));
        signal.setArguments(arguments);
        bus_.send(signal);
    }
    QDBusConnection bus_;
};

// On a bus of its own, which can start no service: the machine may have a
// notification daemon installed that the desktop's bus would start.
TEST(DBusNotificationsTest, NoticesWithButtonsAreAnsweredThroughTheServicesSignal) {
    testsupport::EmptySessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << bus.failure().toStdString();
    DBusNotifications notifications(bus.connect(QStringLiteral("program")));
    EXPECT_FALSE(notifications.isAvailable());

    QDBusConnection serviceBus = bus.connect(QStringLiteral("notifications"));
    ASSERT_TRUE(serviceBus.isConnected());
    NotificationService service(serviceBus);
    ASSERT_TRUE(serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    EXPECT_TRUE(notifications.isAvailable());

    QStringList answers;
    ASSERT_TRUE(notifications.post(QStringLiteral("Review <b>"), QStringLiteral("Starts in 30 seconds. <i>"),
                                   {{QStringLiteral("default"), QStringLiteral("Join")},
                                    {QStringLiteral("stashwell.meeting.join"), QStringLiteral("Join")}},
                                   [&](const QString& action) { answers << action; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.notices.size() == 1; }, testsupport::promptDeadlineMs));
    EXPECT_EQ(service.notices[0].summary, QStringLiteral("Review &lt;b&gt;"));
    EXPECT_EQ(service.notices[0].body, QStringLiteral("Starts in 30 seconds. &lt;i&gt;"));
    EXPECT_EQ(service.notices[0].actions, (QStringList{"default", "Join", "stashwell.meeting.join", "Join"}));

    // The id the service gave is known once its answer is in.
    QTest::qWait(0);
    service.invoke(99, QStringLiteral("default"));  // someone else's notice
    service.invoke(7, QStringLiteral("stashwell.meeting.join"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }, testsupport::promptDeadlineMs));
    EXPECT_EQ(answers, QStringList{"stashwell.meeting.join"});

    // Closed: later signals for that id are not ours any more.
    service.closed(7);
    ASSERT_TRUE(notifications.show(QStringLiteral("Plain"), QStringLiteral("text")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.notices.size() == 2; }, testsupport::promptDeadlineMs));
    service.invoke(7, QStringLiteral("default"));
    ASSERT_TRUE(notifications.post(
        QStringLiteral("B"), QString(), {{QStringLiteral("default"), QStringLiteral("Join")}},
        [&](const QString& action) { answers << QStringLiteral("second ") + action; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.notices.size() == 3; }, testsupport::promptDeadlineMs));
    QTest::qWait(0);
    service.invoke(9, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, testsupport::promptDeadlineMs));
    EXPECT_EQ(answers, (QStringList{"stashwell.meeting.join", "second default"}));
}

}  // namespace
}  // namespace stashwell

#include "DBusNotificationsTest.moc"
