#pragma once
// The completion of an "@" filter: the recorded application names that the
// typed prefix begins, or one of whose words it begins, or that it begins
// once the name's spaces are removed, each with the greatest bundle
// identifier recorded under it, the most recently used first.
//
// The reference statement groups every row of the history by name, which
// reads the whole table. The planned form lists the few values of the
// indexed normalised name and bundle identifier instead (the index of
// migration "v5-app-indexes"), keeps those whose normalised name holds the
// prefix (a name the prefix matches always does), reads the newest row of
// each through the same index and tests its name with the reference's own
// condition. It gives the reference's answer whenever an application records
// one spelling of its name and bundle identifier, which it does; of a name
// recorded in spellings that differ only in spaces or ASCII letter case, it
// offers the newest.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/History/HistoryRepository.h"

namespace marrowdeck {

// `loweredPrefix` is the typed prefix lower-cased.
std::vector<HistoryRepository::AppCompletion> referenceAppCompletions(const Connection& connection,
                                                                      const std::string& loweredPrefix,
                                                                      std::int64_t limit);

// None when the values are too many to list cheaply, or when the prefix
// holds white space (which no normalised name does).
std::optional<std::vector<HistoryRepository::AppCompletion>> plannedAppCompletions(
    const Connection& connection, const std::string& loweredPrefix, std::int64_t limit);

}  // namespace marrowdeck
