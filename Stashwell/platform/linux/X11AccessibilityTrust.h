#pragma once
// "Trusted" on X11: the server offers XTEST (to send keys) and XInput 2.1 or
// later (to watch raw keys everywhere). Nothing can be granted at run time,
// so asking only answers the same question.
#include "platform/AccessibilityTrust.h"

#include <optional>

namespace stashwell {

class X11AccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted() override;
    bool requestTrust() override { return isTrusted(); }

private:
    std::optional<bool> answer_;  // the server's extensions do not change
};

}  // namespace stashwell
