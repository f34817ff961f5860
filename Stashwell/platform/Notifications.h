#pragma once
// Desktop notifications: a short message outside any window of ours, for
// what the user must hear of while the palette is closed, and notices with
// buttons whose answer comes back to us.
#include <QList>
#include <QString>

#include <functional>

#include "platform/Result.h"

namespace stashwell {

struct NotificationAction {
    QString key;    // what the answer carries; "default" is a click on the notice itself
    QString label;  // what the button says
};

class Notifications {
public:
    virtual ~Notifications() = default;
    // Fails when no notification service took it.
    virtual Result<void> show(const QString& title, const QString& body) = 0;
    // A notice with buttons; `answered` is called on the main thread with the
    // key of the action the user chose (not when the notice is dismissed).
    // Fails when no notification service took it.
    virtual Result<void> post(const QString& title, const QString& body,
                              const QList<NotificationAction>& actions,
                              std::function<void(const QString& actionKey)> answered) = 0;
    // Whether a notification service is there to show notices at all: the
    // desktop's counterpart of the permission to notify.
    virtual bool isAvailable() = 0;
};

}  // namespace stashwell
