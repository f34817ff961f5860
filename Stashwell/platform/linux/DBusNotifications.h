#pragma once
// Notifications through the freedesktop notification service on the
// session bus (org.freedesktop.Notifications).
#include "platform/Notifications.h"

namespace stashwell {

class DBusNotifications final : public Notifications {
public:
    Result<void> show(const QString& title, const QString& body) override;
};

}  // namespace stashwell
