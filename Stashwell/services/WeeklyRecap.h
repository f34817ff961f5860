#pragma once
// The recap of the last seven days: the time-saving actions counted and the
// time they saved, the most-used history items, and the texts used often
// enough to be worth turning into saved items.
#include <set>
#include <string>
#include <vector>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

struct WeeklyRecap {
    using UsedItem = marrowdeck::HistoryRepository::UsedItem;

    // Actions counted in the seven days; actions never taken are absent.
    TimeSavedTracker::EventCounts counts;
    // What those actions saved, without the baseline.
    double seconds = 0;
    // Up to three most-used items of the week that are not suggestions.
    std::vector<UsedItem> mostUsed;
    // Up to three texts worth saving.
    std::vector<UsedItem> suggestions;
    // The suggestions saved from this recap, by item id.
    std::set<std::string> savedIDs;

    bool operator==(const WeeklyRecap&) const = default;
};

}  // namespace stashwell
