#include "platform/linux/DBusNotifications.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QVariantMap>

namespace stashwell {

Result<void> DBusNotifications::show(const QString& title, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return PlatformError{QStringLiteral("no session bus: ") + bus.lastError().message()};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Plain text: the body may hold a reason from elsewhere, and servers that
    // understand markup would read tags in it.
    QString plainBody = body;
    plainBody.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    call << QStringLiteral("Stashwell") << quint32(0) << QStringLiteral("stashwell") << title << plainBody
         << QStringList() << QVariantMap() << qint32(-1);
    // Sent without waiting: a slow notification server must not hold up the app.
    if (!bus.send(call)) return PlatformError{QStringLiteral("not sent: ") + bus.lastError().message()};
    return Result<void>::success();
}

}  // namespace stashwell
