#pragma once
#include "platform/LoginItem.h"

#include <cerrno>

namespace stashwell {

class FakeLoginItem : public LoginItem {
public:
    bool isEnabled() const override { return enabled; }
    Result<void> setEnabled(bool value) override {
        if (!writable) return PlatformError{QStringLiteral("Permission denied"), EACCES};
        enabled = value;
        return Result<void>::success();
    }
    bool launchedAsLoginItem() const override { return launchedAtLogin; }

    bool enabled = false;
    bool writable = true;
    bool launchedAtLogin = false;
};

}  // namespace stashwell
