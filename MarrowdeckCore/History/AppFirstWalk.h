#pragma once
// A search with an application filter that few rows pass, answered by
// walking only those applications' rows newest first.
//
// The filter is a substring test on the normalised application name, the
// bundle identifier and, for screenshots, the application named at the start
// of the file name; no index answers a substring test, so the other forms
// test it row by row on the way through the matches of the words, which is
// slow when the application is rare and the words common. The application
// columns take few distinct values, though: those are listed through indexes
// on the normalised values (a handful of seeks), tested against the filter
// once each, and the rows of the passing values walked newest first through
// the same indexes, merged, and tested for the words (FullTextMatcher).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/SearchStatement.h"

namespace marrowdeck {

// One value of the indexed application columns that passes the filter: a
// normalised name with a bundle identifier, or a screenshot's name prefix.
struct AppKey {
    bool screenshot = false;
    std::string name;
    std::string bundleID;  // empty for a screenshot prefix
    // For a name, the one kind of row (content type and source) it stands
    // for when a scope of one kind holds it to those; empty for every kind.
    std::string contentType;
    std::string source;
};

// "FROM item INDEXED BY ... WHERE ...": the rows of one value through its
// index, ordered there by lastUsedAt and rowid, with the arguments it binds.
std::string appRowsFrom(const AppKey& key);
DatabaseArguments appRowsArguments(const AppKey& key);

// Whether the index of screenshot names (appRowsFrom of a screenshot key)
// holds the columns `condition` tests (a scope of one kind of item: text,
// images, screenshots), so that testing it there reads no row.
bool appIndexesHold(const SearchCondition& condition);

// Every value of the indexed name and bundle identifier (the screenshot
// prefixes aside), in index order; none when they are too many to list
// cheaply.
std::optional<std::vector<AppKey>> appNameKeys(const Connection& connection);

// The values passing the application filter of `conditions`; none when there
// is no filter or when the columns take too many distinct values to list
// cheaply. Under a scope of one kind (appIndexesHold), each name stands once
// for each of its kinds that the scope passes, walked through the index of
// names and kinds, so rows of other kinds are never read.
std::optional<std::vector<AppKey>> passingApps(const Connection& connection,
                                               const std::vector<SearchCondition>& conditions);

// Whether the rows of `keys` are under one in `share` of the recent history:
// their `sample` newest rows span at least `sample` × `share` rows of it.
// Counting their rows instead would read each of them from the table, as the
// indexes on normalised values cover no query.
bool rareAmongRecent(const Connection& connection, const std::vector<AppKey>& keys, std::int64_t sample,
                     std::int64_t share);

// The first `limit` rows of the search walked through `keys`, exactly the
// rows of the written statement in its order; none when the words cannot be
// tested here (the caller then runs a statement).
std::optional<std::vector<ClipboardItem>> walkApps(const Connection& connection,
                                                   const std::vector<SearchCondition>& conditions,
                                                   const std::vector<AppKey>& keys, std::int64_t limit);

}  // namespace marrowdeck
