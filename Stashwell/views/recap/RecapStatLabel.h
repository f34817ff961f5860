#pragma once
// The words of the recap's statistics: "1 paste", "12 pastes · 3 screenshots".
#include <QString>

#include "services/TimeSavedTracker.h"

namespace stashwell {

// The noun phrase for `count` actions of the kind; singular only for exactly 1.
QString recapStatLabel(qint64 count, TimeSavedTracker::Event event);

// Each counted action as "<count> <label>", in the order of the events,
// joined by " · "; empty when nothing was counted.
QString recapStatsLine(const TimeSavedTracker::EventCounts& counts);

}  // namespace stashwell
