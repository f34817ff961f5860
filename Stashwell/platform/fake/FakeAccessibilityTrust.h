#pragma once
#include "platform/AccessibilityTrust.h"

namespace stashwell {

class FakeAccessibilityTrust : public AccessibilityTrust {
public:
    explicit FakeAccessibilityTrust(bool trustedAtStart = true) : trusted(trustedAtStart) {}

    bool isTrusted() override {
        ++checks;
        return trusted;
    }
    bool requestTrust() override {
        ++requests;
        if (grantOnRequest) trusted = true;
        return trusted;
    }

    bool trusted;
    bool grantOnRequest = false;
    int checks = 0;
    int requests = 0;
};

}  // namespace stashwell
