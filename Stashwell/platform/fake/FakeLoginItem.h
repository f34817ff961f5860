#pragma once
#include "platform/LoginItem.h"

namespace stashwell {

class FakeLoginItem : public LoginItem {
public:
    bool isEnabled() const override { return enabled; }
    bool setEnabled(bool value) override {
        if (!writable) return false;
        enabled = value;
        return true;
    }
    bool launchedAsLoginItem() const override { return launchedAtLogin; }

    bool enabled = false;
    bool writable = true;
    bool launchedAtLogin = false;
};

}  // namespace stashwell
