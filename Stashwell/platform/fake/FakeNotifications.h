#pragma once
// Keeps the notifications shown, as "title: body".
#include <QStringList>

#include "platform/Notifications.h"

namespace stashwell {

class FakeNotifications final : public Notifications {
public:
    bool show(const QString& title, const QString& body) override {
        shown << title + QStringLiteral(": ") + body;
        return available;
    }
    QStringList shown;
    bool available = true;
};

}  // namespace stashwell
