/*
 * Queues the key events sent, where each note answers for one sighting at most.
 */
#include "platform/OwnKeyEvents.h"

#include <algorithm>

namespace stashwell {

OwnKeyEvents::OwnKeyEvents(Clock clock) : clock_(std::move(clock)) {}

void OwnKeyEvents::note(std::uint32_t keyCode, bool press) {
    const auto now = clock_();
    std::lock_guard lock(mutex_);
    dropExpired(now);
    entries_.push_back({keyCode, press, now});
}

bool OwnKeyEvents::consume(std::uint32_t keyCode, bool press) {
    const auto now = clock_();
    std::lock_guard lock(mutex_);
    dropExpired(now);
    // Takes only the oldest match, so a key press noted twice can be consumed twice.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.keyCode == keyCode && e.press == press; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

// Stops at the first entry still young enough; one exactly 2000 ms old stays.
void OwnKeyEvents::dropExpired(std::chrono::steady_clock::time_point now) {
    while (!entries_.empty() && now - entries_.front().at > lifetime) entries_.pop_front();
}

}  // namespace stashwell
