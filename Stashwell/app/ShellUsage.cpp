#include "app/ShellUsage.h"

#include "services/Telemetry.h"

namespace stashwell {

ShellUsage::ShellUsage(TimeSavedTracker& timeSaved, Telemetry& telemetry)
    : timeSaved_(timeSaved), telemetry_(telemetry) {}

void ShellUsage::record(TimeSavedTracker::Event event, std::chrono::system_clock::time_point date) {
    timeSaved_.record(event, date);
}

void ShellUsage::recordOpen(const QString& source) { telemetry_.recordOpen(source); }

}  // namespace stashwell
