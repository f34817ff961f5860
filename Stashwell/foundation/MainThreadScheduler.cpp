#include "foundation/MainThreadScheduler.h"

#include "platform/Clock.h"

namespace stashwell {

void MainThreadScheduler::post(std::function<void()> work) { clock_.dispatch(std::move(work)); }

}  // namespace stashwell
