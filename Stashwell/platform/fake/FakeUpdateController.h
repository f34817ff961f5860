#pragma once
#include "platform/UpdateController.h"

namespace stashwell {

class FakeUpdateController : public UpdateController {
public:
    void checkForUpdates() override { ++checks; }
    int checks = 0;
};

}  // namespace stashwell
