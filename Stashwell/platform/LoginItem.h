#pragma once
// Starting Stashwell when the user logs in. A start made that way passes
// loginItemArgument, by which launchedAsLoginItem() knows it.
#include <QString>

#include "platform/Result.h"

namespace stashwell {

inline const QString loginItemArgument = QStringLiteral("--login-item");

class LoginItem {
public:
    virtual ~LoginItem() = default;

    virtual bool isEnabled() const = 0;
    // Fails when the entry could not be written or removed.
    virtual Result<void> setEnabled(bool enabled) = 0;
    // True when this process was started by the login item.
    virtual bool launchedAsLoginItem() const = 0;
};

}  // namespace stashwell
