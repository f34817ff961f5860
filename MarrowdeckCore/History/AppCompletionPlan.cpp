/*
 * Finds application names for a typed prefix in two ways that share one name condition and one set
 * of patterns. The first lets SQLite group and sort the whole table. The second lists name and
 * bundle keys from an index, reads the newest row of each, has SQLite test those names, then
 * merges and sorts them in memory. The second returns no value when it does not apply, which a
 * caller must tell apart from an empty list, meaning that nothing matched.
 */
#include "MarrowdeckCore/History/AppCompletionPlan.h"

#include <algorithm>
#include <map>

#include "MarrowdeckCore/Database/Row.h"
#include "MarrowdeckCore/Database/Statement.h"
#include "MarrowdeckCore/History/AppFirstWalk.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/SearchStatement.h"

namespace marrowdeck {

namespace {

using Completion = HistoryRepository::AppCompletion;

// The reference's test of a name, over a table of names.
constexpr const char* nameMatches =
    "(LOWER(sourceAppName) LIKE ?1 ESCAPE '\\' OR LOWER(sourceAppName) LIKE ?2 ESCAPE '\\'\n"
    " OR REPLACE(LOWER(sourceAppName), ' ', '') LIKE ?3 ESCAPE '\\')";

// The order is that of ?1 to ?3 in nameMatches, so callers number their own arguments from ?4. For
// "note", the first finds "Note Pad" and the second "My Notes". The third repeats the first
// because it meets the name with its spaces removed, where "notepad" finds "Note Pad".
DatabaseArguments patterns(const std::string& loweredPrefix) {
    const std::string escaped = escapeLikePattern(loweredPrefix);
    return {escaped + "%", "% " + escaped + "%", escaped + "%"};
}

// The newest row of one key at first. After merging, the bundle identifier may come from an older
// row than the date.
struct Newest {
    std::string name;
    std::optional<std::string> bundleID;
    std::string lastUsedAt;
};

}  // namespace

std::vector<Completion> referenceAppCompletions(const Connection& connection,
                                                const std::string& loweredPrefix, std::int64_t limit) {
    DatabaseArguments arguments = patterns(loweredPrefix);
    arguments.emplace_back(limit);
    // MAX passes over nulls, so a name lacks a bundle identifier only when all its rows do. The
    // merge in plannedAppCompletions keeps to the same rule.
    return readAll(connection,
                   "SELECT sourceAppName, MAX(sourceBundleID) AS bundleID FROM item\n"
                   "WHERE sourceAppName IS NOT NULL AND " +
                       std::string(nameMatches) +
                       "\nGROUP BY sourceAppName ORDER BY MAX(lastUsedAt) DESC LIMIT ?4",
                   arguments, [](const Row& row) {
                       return Completion{row.text("sourceAppName"), row.optionalText("bundleID")};
                   });
}

std::optional<std::vector<Completion>> plannedAppCompletions(const Connection& connection,
                                                             const std::string& loweredPrefix,
                                                             std::int64_t limit) {
    // The reference can match "note p" to "Note Pad", but the key there is "notepad", so the
    // search below would wrongly find nothing.
    if (std::any_of(loweredPrefix.begin(), loweredPrefix.end(),
                    [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }))
        return std::nullopt;
    const std::optional<std::vector<AppKey>> keys = appNameKeys(connection);
    if (!keys) return std::nullopt;

    std::vector<Newest> candidates;
    for (const AppKey& key : *keys) {
        // Wider than the real condition, to save row reads: "ote" passes for "notepad" here and is
        // dropped by the statement below.
        if (key.name.find(loweredPrefix) == std::string::npos) continue;
        DatabaseArguments arguments = appRowsArguments(key);
        Statement& newest =
            connection.cached("SELECT item.sourceAppName, item.sourceBundleID, item.lastUsedAt " +
                              appRowsFrom(key) + " ORDER BY item.lastUsedAt DESC LIMIT 1");
        // The keys share one statement text, so this is the same cached statement each time round
        // and must be reset before it is bound again.
        newest.reset();
        newest.bind(arguments);
        // The key's expression turns a null name into text, so a key can stand for rows without a
        // name. The reference leaves those out too.
        if (!newest.step() || newest.isNull(0)) continue;
        candidates.push_back({newest.text(0), newest.isNull(1) ? std::nullopt : std::optional(newest.text(1)),
                              newest.text(2)});
    }
    // VALUES with no rows would not be valid SQL.
    if (candidates.empty()) return std::vector<Completion>();

    // The names pass or fail by the reference's own condition, in one
    // statement.
    std::string sql = "WITH names(position, sourceAppName) AS (VALUES ";
    DatabaseArguments arguments = patterns(loweredPrefix);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Two candidates give (0, ?4), (1, ?5). The position leads back from a result to its
        // candidate.
        sql += (i ? ", (" : "(") + std::to_string(i) + ", ?" + std::to_string(i + 4) + ")";
        arguments.emplace_back(candidates[i].name);
    }
    sql += ") SELECT position FROM names WHERE " + std::string(nameMatches) + " ORDER BY position";
    Statement test = connection.prepare(sql);
    test.bind(arguments);
    std::map<std::string, Newest> byName;
    while (test.step()) {
        const Newest& candidate = candidates[static_cast<std::size_t>(test.int64(0))];
        // One name can come from several keys with different bundle identifiers. As in the
        // reference's grouping, they become one entry with the latest date and the greatest
        // identifier, even when these come from different rows.
        auto [entry, inserted] = byName.try_emplace(candidate.name, candidate);
        if (inserted) continue;
        entry->second.lastUsedAt = std::max(entry->second.lastUsedAt, candidate.lastUsedAt);
        if (candidate.bundleID && (!entry->second.bundleID || *candidate.bundleID > *entry->second.bundleID))
            entry->second.bundleID = candidate.bundleID;
    }
    std::vector<Newest> matched;
    for (auto& [name, newest] : byName) matched.push_back(std::move(newest));
    // Dates compare as text. Equal dates stay in name order, which is the order of the map.
    std::stable_sort(matched.begin(), matched.end(),
                     [](const Newest& a, const Newest& b) { return a.lastUsedAt > b.lastUsedAt; });
    std::vector<Completion> completions;
    for (Newest& newest : matched) {
        // Applied only after merging and sorting, so that duplicates of a name do not use up
        // places.
        if (static_cast<std::int64_t>(completions.size()) >= limit) break;
        completions.push_back({std::move(newest.name), std::move(newest.bundleID)});
    }
    return completions;
}

}  // namespace marrowdeck
