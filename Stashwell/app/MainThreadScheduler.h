#pragma once
// The history store's scheduler: work posted from any thread runs on the Qt
// main thread, in the order posted.
#include "MarrowdeckCore/Common/Scheduler.h"

namespace stashwell {

class MainThreadScheduler final : public marrowdeck::Scheduler {
public:
    void post(std::function<void()> work) override;
};

}  // namespace stashwell
