#pragma once
// What the controllers count for the usage statistics: the time-saving
// actions of the time-saved estimate, and how the palette was opened. Main
// thread only.
#include <QString>

#include <chrono>

#include "services/TimeSavedTracker.h"

namespace stashwell {

class UsageEvents {
public:
    virtual ~UsageEvents() = default;
    virtual void record(TimeSavedTracker::Event event, std::chrono::system_clock::time_point date) = 0;
    // The palette was opened from a key gesture or shortcut (source names it).
    virtual void recordOpen(const QString& source) = 0;
};

}  // namespace stashwell
