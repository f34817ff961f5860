#pragma once
// A search with application filters and words, answered by intersecting two
// streams of rowids newest first, read from indexes alone: the rows of the
// applications passing the filter, from the application indexes (which hold
// the rowid), and the rows holding the sparsest trigram of each word, from
// the full-text index. Only the rows in both are read, and tested for the
// words (FullTextMatcher.h) and the search's other conditions.
//
// Walking the matches of a common word and reading each row to test the
// filter (the streamed form), or walking a rare application's rows and
// reading each to test the words (AppFirstWalk.h), reads thousands of wide
// rows for one page; the indexes yield the candidates for a fraction of the
// cost, and one trigram's matches come five times faster than a word's.
// Both streams come newest first only while rowids follow lastUsedAt
// (RowidOrder.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/History/AppFirstWalk.h"
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/SearchStatement.h"

namespace marrowdeck {

// The most application values whose streams are merged at once.
inline constexpr std::size_t mergedAppLimit = 32;

// The first `limit` rows of the search, exactly the rows of the written
// statement in its order, given the values `keys` that pass its application
// filter and, under a date range, the lowest rowid the range can hold. Valid
// only while rowids follow lastUsedAt and the search has words of three or
// more characters; none when a stream turns out not to be in rowid order or
// the words cannot be tested here (the caller then runs a statement).
// `candidates` is the full-text query of the rows that may hold the words as
// estimateAppWords found it; empty, the merge finds it itself. With
// `belowRowid`, the merge starts below that row: the search goes on after
// the rows listed down to it.
std::optional<std::vector<ClipboardItem>> mergeAppsAndWords(
    const Connection& connection, const std::vector<SearchCondition>& conditions,
    const std::vector<AppKey>& keys, std::optional<std::int64_t> lowestRowid, std::int64_t limit,
    const std::string& candidates = {}, std::optional<std::int64_t> belowRowid = {});

// What the merge would read, against walking the rows of `keys` newest first
// and testing each for the words (walkApps). Both stop at the same row, where
// the page fills, so what differs is what they read on the way: the merge
// every row holding the sparsest word's trigram, the walk every row of the
// applications. Their densities are judged from the newest rows of each (a
// few dozen index entries); a walked row costs a few dozen candidate entries.
// Valid only while rowids follow lastUsedAt.
struct AppWordEstimate {
    bool walkReadsLess = false;
    // The full-text query of the rows that may hold the words, for the
    // merge; empty when the words cannot be tested here.
    std::string candidates;
};
AppWordEstimate estimateAppWords(const Connection& connection, const std::vector<SearchCondition>& conditions,
                                 const std::vector<AppKey>& keys);

}  // namespace marrowdeck
