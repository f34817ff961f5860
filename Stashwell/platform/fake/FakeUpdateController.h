#pragma once
#include "platform/UpdateController.h"

namespace stashwell {

class FakeUpdateController : public UpdateController {
public:
    void checkForUpdates() override { ++checks; }
    bool canCheck() const override { return checksItself; }
    int checks = 0;
    // False: updates come from elsewhere, as from a package manager.
    bool checksItself = true;
};

}  // namespace stashwell
