#pragma once
// Notifications through the freedesktop notification service on the
// session bus (org.freedesktop.Notifications). Notices with buttons are
// answered through the service's ActionInvoked signal, matched by the id the
// service gave the notice; a notice closed unanswered is forgotten.
#include <QDBusConnection>
#include <QHash>
#include <QObject>

#include "platform/Notifications.h"

namespace stashwell {

class DBusNotifications final : public QObject, public Notifications {
    Q_OBJECT

public:
    // The bus is a parameter so tests can stand in for the service on a
    // private bus.
    explicit DBusNotifications(QDBusConnection bus = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);

    Result<void> show(const QString& title, const QString& body) override;
    Result<void> post(const QString& title, const QString& body, const QList<NotificationAction>& actions,
                      std::function<void(const QString&)> answered) override;
    bool isAvailable() override;

private slots:
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private:
    Result<void> notify(const QString& title, const QString& body, const QStringList& actions,
                        std::function<void(const QString&)> answered);

    QDBusConnection bus_;
    QHash<uint, std::function<void(const QString&)>> answers_;
};

}  // namespace stashwell
