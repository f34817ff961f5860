#include "MarrowdeckCore/History/SearchPlan.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "MarrowdeckCore/Database/DatabaseDate.h"
#include "MarrowdeckCore/Database/Row.h"
#include "MarrowdeckCore/Database/Statement.h"
#include "MarrowdeckCore/History/AppWordMerge.h"
#include "MarrowdeckCore/History/FullTextMatcher.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/RowidOrder.h"
#include "MarrowdeckCore/History/ShortWordCandidates.h"

namespace marrowdeck {
namespace {

// Every form selects the item's columns in the reader's order: the rows are
// read by position.
std::string selectItems() { return "SELECT " + itemColumns(); }

using Kind = SearchCondition::Kind;

// Below this many full-text matches, gathering and sorting them all is
// cheaper than walking an index newest first; counting up to it takes about
// a millisecond in a large history.
constexpr std::int64_t fewMatches = 2000;

// An application filter is rare when the rows passing it are under this
// share of the history: walking their rows is then cheaper than walking the
// matches of the words and testing the filter on each.
constexpr std::int64_t rareShare = 16;
// The newest rows of each passing application read to judge that share, and
// the most applications passing for which it is worth reading them.
constexpr std::int64_t appSample = 64;
constexpr std::size_t fewApps = 16;

const SearchCondition* find(const std::vector<SearchCondition>& conditions, Kind kind) {
    const auto found = std::find_if(conditions.begin(), conditions.end(),
                                    [kind](const SearchCondition& c) { return c.kind == kind; });
    return found == conditions.end() ? nullptr : &*found;
}

// How a form writes the full-text condition: as written (no `sql`), left
// out, or replaced by other SQL with its own arguments.
struct FullTextAs {
    bool omitted = false;
    std::string sql;
    DatabaseArguments arguments;
};

// Appends the conditions with their arguments; `first` tells whether a WHERE
// is still to be written, and the result whether it still is.
bool appendConditions(SearchStatement& statement, const std::vector<SearchCondition>& conditions, bool first,
                      const FullTextAs& fullText = {}) {
    for (const SearchCondition& condition : conditions) {
        const bool replaced = condition.kind == Kind::fullText && !fullText.sql.empty();
        if (condition.kind == Kind::fullText && fullText.omitted) continue;
        statement.sql += first ? " WHERE " : " AND ";
        first = false;
        statement.sql += replaced ? fullText.sql : condition.sql;
        const DatabaseArguments& arguments = replaced ? fullText.arguments : condition.arguments;
        statement.arguments.insert(statement.arguments.end(), arguments.begin(), arguments.end());
    }
    return first;
}

void appendTail(SearchStatement& statement, const char* order, std::int64_t limit) {
    statement.sql += order;
    statement.sql += " LIMIT ?";
    statement.arguments.emplace_back(limit);
}

// The full-text test of one row, for walks that visit few rows.
constexpr const char* probe =
    "EXISTS (SELECT 1 FROM item_fts WHERE item_fts MATCH ? AND item_fts.rowid = item.rowid)";

constexpr const char* byDate = " ORDER BY item.lastUsedAt DESC, item.rowid DESC";
constexpr const char* byRowid = " ORDER BY item.rowid DESC";

SearchStatement reference(const std::vector<SearchCondition>& conditions, std::int64_t limit) {
    SearchStatement statement{selectItems() + " FROM item", {}};
    appendConditions(statement, conditions, true);
    appendTail(statement, byDate, limit);
    return statement;
}

SearchStatement streaming(const std::vector<SearchCondition>& conditions, std::int64_t limit,
                          std::optional<std::int64_t> lowestRowid, std::optional<std::int64_t> belowRowid) {
    const SearchCondition* fullText = find(conditions, Kind::fullText);
    if (!fullText) {
        // Without words the table's own order is the date order; a folder
        // scope walks the folder index, which holds rowids in order too.
        SearchStatement statement{selectItems() + " FROM item", {}};
        bool first = appendConditions(statement, conditions, true);
        const auto bound = [&](const char* test, std::int64_t rowid) {
            statement.sql += first ? " WHERE " : " AND ";
            statement.sql += test;
            statement.arguments.emplace_back(rowid);
            first = false;
        };
        if (lowestRowid) bound("item.rowid >= ?", *lowestRowid);
        if (belowRowid) bound("item.rowid < ?", *belowRowid);
        appendTail(statement, byRowid, limit);
        return statement;
    }
    // The full-text index yields matches by rowid, newest first; CROSS JOIN
    // keeps it the outer loop so the walk stops after one page, or at the
    // lowest rowid a date range can hold.
    SearchStatement statement{
        selectItems() +
            " FROM item_fts CROSS JOIN item ON item.rowid = item_fts.rowid WHERE item_fts MATCH ?",
        {fullText->fullTextQuery}};
    if (lowestRowid) {
        statement.sql += " AND item_fts.rowid >= ?";
        statement.arguments.emplace_back(*lowestRowid);
    }
    if (belowRowid) {
        statement.sql += " AND item_fts.rowid < ?";
        statement.arguments.emplace_back(*belowRowid);
    }
    appendConditions(statement, conditions, false, {true, {}, {}});
    appendTail(statement, " ORDER BY item_fts.rowid DESC", limit);
    return statement;
}

// A walk over few rows: the pinned items through their own index in date
// order (which needs no rowid order), or a folder's items by rowid. With
// words the statement probes the full-text index for each row; runSearch
// tests the rows itself instead when it can (see FullTextMatcher), walking
// the statement without the probe.
SearchStatement fewRows(SearchForm form, const std::vector<SearchCondition>& conditions, std::int64_t limit,
                        bool probed) {
    const bool pinned = form == SearchForm::pinnedFirst;
    const SearchCondition* fullText = find(conditions, Kind::fullText);
    SearchStatement statement{selectItems() + (pinned ? " FROM item INDEXED BY item_on_lastUsedAt_pinned"
                                                      : " FROM item INDEXED BY item_on_folderID"),
                              {}};
    appendConditions(
        statement, conditions, true,
        fullText && probed ? FullTextAs{false, probe, fullText->arguments} : FullTextAs{true, {}, {}});
    appendTail(statement, pinned ? byDate : byRowid, limit);
    return statement;
}

SearchStatement probing(const std::vector<SearchCondition>& conditions, std::int64_t limit) {
    // The unary "+" keeps the planner from gathering the matches first: it
    // walks the lastUsedAt index and tests each row against them.
    const SearchCondition* fullText = find(conditions, Kind::fullText);
    SearchStatement statement{selectItems() + " FROM item", {}};
    appendConditions(statement, conditions, true,
                     fullText ? FullTextAs{false, "+" + fullText->sql, fullText->arguments} : FullTextAs{});
    appendTail(statement, byDate, limit);
    return statement;
}

SearchStatement gathered(const std::vector<SearchCondition>& conditions, std::int64_t limit,
                         std::string_view matchedRowids) {
    // The written statement with its full-text condition replaced by the
    // very rowids that condition selects in this snapshot.
    SearchStatement statement{selectItems() + " FROM item", {}};
    appendConditions(statement, conditions, true,
                     {false, "item.rowid IN (SELECT value FROM json_each(?))", {matchedRowids}});
    appendTail(statement, byDate, limit);
    return statement;
}

SearchStatement amongCandidates(const std::vector<SearchCondition>& conditions, std::int64_t limit,
                                std::string_view candidateRowids, bool rowidOrder) {
    // Every condition as written, on the candidate rows only: they hold
    // every row that the short words' conditions can pass.
    SearchStatement statement{
        selectItems() + " FROM item WHERE item.rowid IN (SELECT value FROM json_each(?))", {candidateRowids}};
    appendConditions(statement, conditions, false);
    appendTail(statement, rowidOrder ? byRowid : byDate, limit);
    return statement;
}

std::string jsonArray(const std::vector<std::int64_t>& rowids) {
    std::string array = "[";
    for (std::size_t i = 0; i < rowids.size(); ++i) {
        if (i > 0) array.push_back(',');
        array += std::to_string(rowids[i]);
    }
    array.push_back(']');
    return array;
}

// Whether a page of rows holding the short word lies among the newest rows:
// the walk newest first then finds it sooner than the indexes would list
// every row holding it. Tests a bounded number of rows.
bool fillsPageAmongNewest(const Connection& connection, const SearchCondition& condition,
                          std::int64_t limit) {
    constexpr std::int64_t newestRows = 1000;
    DatabaseArguments arguments{newestRows};
    arguments.insert(arguments.end(), condition.arguments.begin(), condition.arguments.end());
    arguments.emplace_back(limit);
    return connection.integer(
               "SELECT count(*) FROM (SELECT 1 FROM item WHERE item.rowid > (SELECT max(rowid) "
               "FROM item) - ? AND " +
                   condition.sql + " LIMIT ?)",
               arguments) >= limit;
}

// The fewest rows that may hold one of the short words, as a JSON array;
// none when every short word is in many rows (or there is none).
std::optional<std::string> shortWordRows(const Connection& connection,
                                         const std::vector<SearchCondition>& conditions, std::int64_t limit) {
    std::optional<std::vector<std::int64_t>> fewest;
    for (const SearchCondition& condition : conditions) {
        if (condition.kind != Kind::shortWord || condition.phrases.empty()) continue;
        if (fillsPageAmongNewest(connection, condition, limit)) continue;
        const std::size_t cap = fewest ? fewest->size() : static_cast<std::size_t>(fewMatches);
        auto rows = shortWordCandidates(connection, condition.phrases.front(), cap);
        if (rows && (!fewest || rows->size() < fewest->size())) fewest = std::move(rows);
        if (fewest && fewest->empty()) break;
    }
    if (!fewest) return std::nullopt;
    return jsonArray(*fewest);
}

struct Matches {
    std::int64_t count = 0;
    std::string rowids;  // a JSON array
};

// The rowids of the first `cap` matches, read forwards: the cheapest walk of
// the full-text index.
Matches gatherMatches(const Connection& connection, const std::string& query, std::int64_t cap) {
    Statement& statement = connection.cached("SELECT rowid FROM item_fts WHERE item_fts MATCH ? LIMIT ?");
    statement.bind({query, cap});
    Matches matches;
    matches.rowids.push_back('[');
    char number[24];
    while (statement.step()) {
        if (matches.count++ > 0) matches.rowids.push_back(',');
        const int length =
            std::snprintf(number, sizeof number, "%lld", static_cast<long long>(statement.int64(0)));
        matches.rowids.append(number, static_cast<std::size_t>(length));
    }
    matches.rowids.push_back(']');
    return matches;
}

bool isScope(const std::vector<SearchCondition>& conditions, const char* sql) {
    const SearchCondition* scope = find(conditions, Kind::scope);
    return scope && scope->sql == sql;
}

// The lowest rowid a row of the date range can have while rowids follow
// lastUsedAt: a row used within the range, or created within it no later than
// its last use, comes no earlier than the first row used at or after the
// range's start; the rows created after their last use have their own index.
// None without a date range.
std::optional<std::int64_t> lowestRowidOfRange(const Connection& connection,
                                               const std::vector<SearchCondition>& conditions) {
    const SearchCondition* date = find(conditions, Kind::date);
    if (!date) return std::nullopt;
    const auto& start = date->arguments[0];
    const auto& end = date->arguments[1];
    return connection.integer(
        "SELECT min(coalesce((SELECT rowid FROM item WHERE lastUsedAt >= ? ORDER BY lastUsedAt, rowid LIMIT "
        "1), "
        "9223372036854775807), coalesce((SELECT min(rowid) FROM item INDEXED BY item_on_createdAt_afterUse "
        "WHERE createdAt > lastUsedAt AND createdAt >= ? AND createdAt < ?), 9223372036854775807))",
        {start, start, end});
}

std::int64_t countUpTo(const Connection& connection, const char* sql, DatabaseArguments arguments) {
    arguments.emplace_back(fewMatches);
    return connection.integer(sql, arguments);
}

// Walks a few-rows form without its probe and tests each row's words here;
// none when the matcher cannot answer as the index would.
std::optional<std::vector<ClipboardItem>> walkMatching(const Connection& connection, SearchForm form,
                                                       const std::vector<SearchCondition>& conditions,
                                                       const SearchCondition& fullText, std::int64_t limit) {
    FullTextMatcher matcher(connection, fullText.phrases);
    if (!matcher.usable()) return std::nullopt;
    const SearchStatement walk = fewRows(form, conditions, -1, false);
    auto statement = connection.prepare(walk.sql);
    statement.bind(walk.arguments);
    IndexedColumns indexed(statement);
    std::vector<ClipboardItem> items;
    const auto wanted =
        static_cast<std::size_t>(limit < 0 ? std::numeric_limits<std::int64_t>::max() : limit);
    while (items.size() < wanted && statement.step()) {
        const bool matched = matcher.matches(indexed.read(statement));
        if (!matcher.usable()) return std::nullopt;
        if (matched) items.push_back(readClipboardItemInOrder(statement));
    }
    return items;
}

// The `appFirst` choice when the application filter is rare.
std::optional<SearchChoice> rareApps(const Connection& connection,
                                     const std::vector<SearchCondition>& conditions) {
    if (!find(conditions, Kind::apps)) return std::nullopt;
    auto passing = passingApps(connection, conditions);
    if (!passing || passing->size() > fewApps ||
        !rareAmongRecent(connection, *passing, appSample, rareShare)) {
        return std::nullopt;
    }
    return SearchChoice{SearchForm::appFirst, {}, {}, std::move(*passing)};
}

// Runs a chosen form.
std::vector<ClipboardItem> runChoice(const Connection& connection,
                                     const std::vector<SearchCondition>& conditions,
                                     const SearchChoice& choice, std::int64_t limit) {
    const SearchCondition* fullText = find(conditions, Kind::fullText);
    if (choice.form == SearchForm::appFirst) {
        if (auto items = walkApps(connection, conditions, choice.apps, limit)) return std::move(*items);
    }
    if (choice.form == SearchForm::appMerge && fullText) {
        if (auto items = mergeAppsAndWords(connection, conditions, choice.apps, choice.lowestRowid, limit,
                                           choice.candidates)) {
            return std::move(*items);
        }
    }
    if (fullText && (choice.form == SearchForm::pinnedFirst || choice.form == SearchForm::folderFirst)) {
        if (auto items = walkMatching(connection, choice.form, conditions, *fullText, limit))
            return std::move(*items);
    }
    const SearchStatement statement = searchStatement(choice, conditions, limit);
    return readItemsInOrder(connection, statement.sql, statement.arguments);
}

}  // namespace

SearchStatement searchStatement(const SearchChoice& choice, const std::vector<SearchCondition>& conditions,
                                std::int64_t limit) {
    switch (choice.form) {
        case SearchForm::reference:
            return reference(conditions, limit);
        case SearchForm::gathered:
            return gathered(conditions, limit, choice.matchedRowids);
        case SearchForm::streaming:
            return streaming(conditions, limit, choice.lowestRowid, choice.belowRowid);
        case SearchForm::folderFirst:
        case SearchForm::pinnedFirst:
            return fewRows(choice.form, conditions, limit, true);
        case SearchForm::probing:
            return probing(conditions, limit);
        case SearchForm::appFirst:
        case SearchForm::appMerge:
            return reference(conditions, limit);
        case SearchForm::shortWords:
            return amongCandidates(conditions, limit, choice.matchedRowids, choice.rowidOrder);
    }
    return reference(conditions, limit);
}

SearchChoice chooseSearchForm(const Connection& connection, const std::vector<SearchCondition>& conditions,
                              std::int64_t limit) {
    const SearchCondition* fullText = find(conditions, Kind::fullText);
    const bool ordered = rowidorder::holds(connection);
    const bool pinned = isScope(conditions, "item.isPinned = 1");
    // Pinned items have their own index in date order: without words it is
    // the page itself, with words few pinned items are tested one by one.
    if (pinned && !fullText) return {SearchForm::pinnedFirst, {}, {}, {}};
    // A short word that few rows hold is otherwise tested on every row.
    if (auto rows = shortWordRows(connection, conditions, limit)) {
        return {SearchForm::shortWords, std::move(*rows), {}, {}, ordered};
    }
    // A small folder is walked whole before any application's rows: those
    // of a rare application can still be many more than the folder holds.
    const auto smallFolder = [&] {
        const SearchCondition* scope = find(conditions, Kind::scope);
        return ordered && isScope(conditions, "item.folderID = ?") &&
               countUpTo(connection, "SELECT count(*) FROM (SELECT 1 FROM item WHERE folderID = ? LIMIT ?)",
                         {scope->arguments[0]}) < fewMatches;
    };
    if (!fullText) {
        if (smallFolder()) return {SearchForm::folderFirst, {}, {}, {}};
        if (auto apps = rareApps(connection, conditions)) return std::move(*apps);
        // Images are few among the rows: a walk of every row, testing each
        // for its kind and its application (which lies past the text, in its
        // overflow pages), reads many rows for each image it finds. The few
        // applications' own rows through their indexes are fewer to read,
        // even for a common application. Among texts, the index of names
        // and kinds holds each application's texts apart from its images,
        // so its walk reads only rows that pass, where a walk of every row
        // reads all the texts of other applications in between.
        if (isScope(conditions, "item.contentType IN ('text', 'url')") ||
            isScope(conditions, "item.contentType = 'image'") ||
            isScope(conditions, "item.source IN ('screenshotFolder', 'screenshotClipboard')")) {
            auto passing = passingApps(connection, conditions);
            if (passing && passing->size() <= fewApps)
                return {SearchForm::appFirst, {}, {}, std::move(*passing)};
        }
        if (!ordered) return {SearchForm::reference, {}, {}, {}};
        return {SearchForm::streaming, {}, lowestRowidOfRange(connection, conditions), {}};
    }
    // With rowids in order, the applications' rows and the words' candidates
    // meet in their indexes, or the applications' rows alone are walked when
    // they are far sparser than the candidates; only a small folder is
    // cheaper to walk whole. The pinned items have their own walk. Gathering
    // the matches first would not pay: for words in few rows the merge reads
    // less of the index than gathering does (one trigram of each word
    // instead of every trigram), and reads only the applications' rows.
    const bool appsMeetWords =
        ordered && find(conditions, Kind::apps) && !isScope(conditions, "item.folderID = ?") && !pinned;
    std::optional<std::vector<AppKey>> passing;
    if (appsMeetWords) {
        passing = passingApps(connection, conditions);
        if (passing && passing->size() <= mergedAppLimit) {
            AppWordEstimate estimate = estimateAppWords(connection, conditions, *passing);
            if (estimate.walkReadsLess) return {SearchForm::appFirst, {}, {}, std::move(*passing)};
            if (!estimate.candidates.empty()) {
                return {SearchForm::appMerge, {},    lowestRowidOfRange(connection, conditions),
                        std::move(*passing),  false, std::move(estimate.candidates)};
            }
        }
    }
    // Few matches are gathered and sorted faster than any index is walked,
    // and gathering them here means the statement need not match again. With
    // rowids in order, a walk newest first costs no more than this count once
    // there is a page of matches, so the count stops there.
    const std::int64_t enough = ordered ? std::clamp<std::int64_t>(limit, 1, fewMatches) : fewMatches;
    Matches matches = gatherMatches(connection, fullText->fullTextQuery, enough);
    if (matches.count < enough) return {SearchForm::gathered, std::move(matches.rowids), {}, {}};
    if (pinned &&
        countUpTo(connection, "SELECT count(*) FROM (SELECT 1 FROM item WHERE isPinned = 1 LIMIT ?)", {}) <
            fewMatches) {
        return {SearchForm::pinnedFirst, {}, {}, {}};
    }
    if (ordered && find(conditions, Kind::apps) && !isScope(conditions, "item.folderID = ?")) {
        if (!appsMeetWords) passing = passingApps(connection, conditions);
        if (passing && passing->size() <= mergedAppLimit) {
            return {
                SearchForm::appMerge, {}, lowestRowidOfRange(connection, conditions), std::move(*passing)};
        }
    }
    // A folder smaller than the matches is cheaper to walk whole.
    if (smallFolder()) return {SearchForm::folderFirst, {}, {}, {}};
    if (auto apps = rareApps(connection, conditions)) return std::move(*apps);
    if (!ordered) return {SearchForm::probing, {}, {}, {}};
    // Under a date range the walk newest first ends at the range's lowest
    // rowid, so it visits no more matches than the range holds and those
    // used since.
    return {SearchForm::streaming, {}, lowestRowidOfRange(connection, conditions), {}};
}

std::vector<ClipboardItem> runSearch(const Connection& connection, const SearchQuery& query,
                                     const SearchScope& scope, std::int64_t limit,
                                     std::optional<SearchForm> form) {
    const auto conditions = SearchStatement::conditions(query, scope);
    const SearchCondition* fullText = find(conditions, Kind::fullText);
    SearchChoice choice;
    if (!form) {
        choice = chooseSearchForm(connection, conditions, limit);
    } else {
        choice.form = *form;
        if (*form == SearchForm::gathered && fullText) {
            choice.matchedRowids = gatherMatches(connection, fullText->fullTextQuery, -1).rowids;
        }
        if (*form == SearchForm::streaming) choice.lowestRowid = lowestRowidOfRange(connection, conditions);
        if (*form == SearchForm::appFirst || *form == SearchForm::appMerge) {
            auto passing = passingApps(connection, conditions);
            if (passing) choice.apps = std::move(*passing);
            if (!passing) choice.form = SearchForm::reference;
        }
        if (*form == SearchForm::appMerge) choice.lowestRowid = lowestRowidOfRange(connection, conditions);
        if (*form == SearchForm::shortWords) {
            auto rows = shortWordRows(connection, conditions, std::numeric_limits<std::int64_t>::max());
            if (rows) choice.matchedRowids = std::move(*rows);
            if (!rows) choice.form = SearchForm::reference;
            choice.rowidOrder = rowidorder::holds(connection);
        }
    }
    return runChoice(connection, conditions, choice, limit);
}

std::optional<std::vector<ClipboardItem>> runSearchAfter(const Connection& connection,
                                                         const SearchQuery& query, const SearchScope& scope,
                                                         std::int64_t listed, const ClipboardItem& last,
                                                         std::int64_t limit) {
    if (listed < 1) return std::nullopt;
    const auto conditions = SearchStatement::conditions(query, scope);
    // The same form as one read of every row so far and the next ones.
    SearchChoice choice = chooseSearchForm(connection, conditions, listed + limit);
    if (choice.form == SearchForm::streaming || choice.form == SearchForm::appMerge) {
        // These walk rowids newest first: the rows after `last` are those
        // below its rowid, while it has not moved (a row used again takes a
        // new rowid with its new date).
        Statement& row = connection.cached("SELECT rowid, lastUsedAt FROM item WHERE id = ?");
        row.reset();
        row.bind({last.id});
        const bool listedStill = row.step() && parseDatabaseDate(row.text(1)) == last.lastUsedAt;
        const std::int64_t rowid = listedStill ? row.int64(0) : 0;
        row.reset();
        if (!listedStill) return std::nullopt;
        choice.belowRowid = rowid;
        if (choice.form == SearchForm::streaming) return runChoice(connection, conditions, choice, limit);
        if (auto items = mergeAppsAndWords(connection, conditions, choice.apps, choice.lowestRowid, limit,
                                           choice.candidates, choice.belowRowid)) {
            return items;
        }
        choice.belowRowid.reset();
    }
    // The other forms read the rows listed again and skip them.
    std::vector<ClipboardItem> items = runChoice(connection, conditions, choice, listed + limit);
    if (std::int64_t(items.size()) < listed || items[std::size_t(listed - 1)].id != last.id)
        return std::nullopt;
    items.erase(items.begin(), items.begin() + listed);
    return items;
}

}  // namespace marrowdeck
