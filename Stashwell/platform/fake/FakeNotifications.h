#pragma once
// Keeps the notifications shown, as "title: body", and the notices with
// buttons with their answers, for the test to give.
#include <QStringList>

#include "platform/Notifications.h"

namespace stashwell {

class FakeNotifications final : public Notifications {
public:
    struct Posted {
        QString title;
        QString body;
        QList<NotificationAction> actions;
        std::function<void(const QString&)> answered;
    };

    Result<void> show(const QString& title, const QString& body) override {
        shown << title + QStringLiteral(": ") + body;
        if (!available) return PlatformError{QStringLiteral("no notification service")};
        return Result<void>::success();
    }
    Result<void> post(const QString& title, const QString& body, const QList<NotificationAction>& actions,
                      std::function<void(const QString&)> answered) override {
        if (!available) return PlatformError{QStringLiteral("no notification service")};
        posted.append({title, body, actions, std::move(answered)});
        return Result<void>::success();
    }
    bool isAvailable() override { return available; }

    // The user picks an action of the notice.
    void answer(qsizetype index, const QString& actionKey) {
        if (posted[index].answered) posted[index].answered(actionKey);
    }

    QStringList shown;
    QList<Posted> posted;
    bool available = true;
};

}  // namespace stashwell
