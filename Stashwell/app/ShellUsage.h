#pragma once
// The usage events of the controllers, counted where they belong: the
// time-saving actions in the time-saved tracker, the palette's openings in
// the usage counters. Main thread only.
#include "app/UsageEvents.h"

namespace stashwell {

class Telemetry;

class ShellUsage : public UsageEvents {
public:
    ShellUsage(TimeSavedTracker& timeSaved, Telemetry& telemetry);

    void record(TimeSavedTracker::Event event, std::chrono::system_clock::time_point date) override;
    void recordOpen(const QString& source) override;

private:
    TimeSavedTracker& timeSaved_;
    Telemetry& telemetry_;
};

}  // namespace stashwell
