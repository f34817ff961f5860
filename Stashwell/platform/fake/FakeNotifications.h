#pragma once
// Keeps the notifications shown, as "title: body".
#include <QStringList>

#include "platform/Notifications.h"

namespace stashwell {

class FakeNotifications final : public Notifications {
public:
    Result<void> show(const QString& title, const QString& body) override {
        shown << title + QStringLiteral(": ") + body;
        if (!available) return PlatformError{QStringLiteral("no notification service")};
        return Result<void>::success();
    }
    QStringList shown;
    bool available = true;
};

}  // namespace stashwell
