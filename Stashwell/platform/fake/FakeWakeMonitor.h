#pragma once
#include "platform/WakeMonitor.h"

namespace stashwell {

class FakeWakeMonitor : public WakeMonitor {
    Q_OBJECT

public:
    void wake() { emit didWake(); }
};

}  // namespace stashwell
