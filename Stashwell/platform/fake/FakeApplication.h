#pragma once
#include "platform/Application.h"

namespace stashwell {

class FakeApplication : public Application {
public:
    void terminate() override { ++terminateCount; }
    void activate() override { ++activateCount; }
    void beep() override { ++beepCount; }

    int terminateCount = 0;
    int activateCount = 0;
    int beepCount = 0;
};

}  // namespace stashwell
