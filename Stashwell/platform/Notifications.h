#pragma once
// Desktop notifications: a short message outside any window of ours, for
// what the user must hear of while the palette is closed.
#include <QString>

#include "platform/Result.h"

namespace stashwell {

class Notifications {
public:
    virtual ~Notifications() = default;
    // Fails when no notification service took it.
    virtual Result<void> show(const QString& title, const QString& body) = 0;
};

}  // namespace stashwell
