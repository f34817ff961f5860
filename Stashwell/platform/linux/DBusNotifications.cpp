#include "platform/linux/DBusNotifications.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>

namespace stashwell {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

// Plain text: the body may hold a reason or a title from elsewhere, and
// servers that understand markup would read tags in it.
QString plainText(QString text) {
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

}  // namespace

DBusNotifications::DBusNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected()) return;
    bus_.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvoked(uint, QString)));
    bus_.connect(service, path, service, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint)));
}

Result<void> DBusNotifications::show(const QString& title, const QString& body) {
    return notify(title, body, {}, nullptr);
}

Result<void> DBusNotifications::post(const QString& title, const QString& body,
                                     const QList<NotificationAction>& actions,
                                     std::function<void(const QString&)> answered) {
    QStringList pairs;
    for (const NotificationAction& action : actions) pairs << action.key << action.label;
    return notify(title, body, pairs, std::move(answered));
}

Result<void> DBusNotifications::notify(const QString& title, const QString& body, const QStringList& actions,
                                       std::function<void(const QString&)> answered) {
    if (!bus_.isConnected())
        return PlatformError{QStringLiteral("no session bus: ") + bus_.lastError().message()};
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    call << QStringLiteral("Stashwell") << quint32(0) << QStringLiteral("stashwell") << plainText(title)
         << plainText(body) << actions << QVariantMap() << qint32(-1);
    // Not waited for: a slow notification server must not hold up the app.
    // The id it answers with is what its action signals carry.
    QDBusPendingCall pending = bus_.asyncCall(call);
    if (pending.isError()) return PlatformError{QStringLiteral("not sent: ") + pending.error().message()};
    if (answered) {
        auto* watcher = new QDBusPendingCallWatcher(pending, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                    const QDBusPendingReply<uint> reply = *finished;
                    if (!reply.isError()) answers_.insert(reply.value(), answered);
                    finished->deleteLater();
                });
    }
    return Result<void>::success();
}

bool DBusNotifications::isAvailable() {
    if (!bus_.isConnected()) return false;
    QDBusConnectionInterface* daemon = bus_.interface();
    if (!daemon) return false;
    if (daemon->isServiceRegistered(service).value()) return true;
    // A service the bus starts on the first call counts as well.
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

void DBusNotifications::actionInvoked(uint id, const QString& actionKey) {
    // Other applications' notices share the signal; only ours are answered.
    const auto found = answers_.constFind(id);
    if (found == answers_.constEnd()) return;
    const std::function<void(const QString&)> answered = *found;
    answered(actionKey);
}

void DBusNotifications::notificationClosed(uint id, uint) { answers_.remove(id); }

}  // namespace stashwell
