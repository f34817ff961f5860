#pragma once
// The statements that answer a search, and the choice among them.
//
// Every form returns exactly the rows of the written search statement
// (SearchStatement::build) in the same order: newest lastUsedAt first, and
// among equal dates the row recorded last (highest rowid) first. The written
// statement leaves that tie to its plan; `reference` fixes it, and the faster
// forms are checked against `reference`.
//
// The written statement gathers every full-text match, looks each row up and
// sorts them all, which costs hundreds of milliseconds for common words in a
// large history. The faster forms stop after the first page instead:
// - `gathered` reads the matches once, forwards, and hands their rowids to the
//   written statement in place of its full-text condition, for few matches;
// - `streaming` walks matches newest first by rowid, which is only valid while
//   rowids follow lastUsedAt (see RowidOrder.h);
// - `folderFirst` walks a folder's items newest first through the folder
//   index and tests each item's words, for small folders;
// - `pinnedFirst` walks the pinned items newest first through their own
//   lastUsedAt index and tests each item's words; it needs no rowid order.
//   The statements of these two probe the full-text index per item; the
//   search runs the index's tokenizer over the item instead when it can,
//   which is ten times cheaper (FullTextMatcher.h);
// - `probing` walks the lastUsedAt index and tests each item's membership in
//   the matches, for many matches while the rowid order is unknown;
// - `appFirst` walks the rows of the few applications that pass a rare
//   application filter newest first and tests each item's words
//   (AppFirstWalk.h), also when their rows are far sparser than the words'
//   matches (estimateAppWords); its statement is the written one, run
//   only when the walk cannot test the words;
// - `appMerge` intersects the rowids of the applications passing the filter
//   with the full-text matches of the words, both newest first from their
//   indexes, and reads only the rows in both (AppWordMerge.h); valid only
//   while the rowid order holds; its statement is the written one, run only
//   when a stream is found out of order;
// - `shortWords` reads only the rows that may hold a word of one or two
//   characters, found through indexes (ShortWordCandidates.h), and tests
//   them with the written conditions, for words few rows hold.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/History/AppFirstWalk.h"
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/SearchStatement.h"

namespace marrowdeck {

enum class SearchForm {
    reference,
    gathered,
    streaming,
    folderFirst,
    pinnedFirst,
    probing,
    appFirst,
    appMerge,
    shortWords
};

struct SearchChoice {
    SearchForm form = SearchForm::reference;
    std::string matchedRowids;  // for `gathered` and `shortWords`
    // For `streaming` and `appMerge` under a date range: no row of the range
    // has a lower rowid, so the walk newest first stops there.
    std::optional<std::int64_t> lowestRowid;
    std::vector<AppKey> apps;  // for `appFirst` and `appMerge`
    // For `shortWords`: rowids follow lastUsedAt, so the rows are read newest
    // rowid first and the reading stops after a page.
    bool rowidOrder = false;
    // For `appMerge`: the full-text query of the rows that may hold the
    // words, when the choice found it (estimateAppWords).
    std::string candidates = {};
    // For `streaming` and `appMerge` when a search goes on after rows
    // already listed: only rows below this rowid (those listed have it or
    // a higher one while rowids follow lastUsedAt).
    std::optional<std::int64_t> belowRowid = {};
};

// The statement of a form. `gathered` takes the rowids of all full-text
// matches of this snapshot as a JSON array, `shortWords` the rowids of the
// rows that may hold a short word; `streaming` and `folderFirst`
// are valid only while the rowid order holds, `folderFirst` only for a folder
// scope with words of three or more characters, `pinnedFirst` only for the
// pinned scope.
SearchStatement searchStatement(const SearchChoice& choice, const std::vector<SearchCondition>& conditions,
                                std::int64_t limit);

// The fastest valid form for the snapshot of this read and a page of `limit`.
SearchChoice chooseSearchForm(const Connection& connection, const std::vector<SearchCondition>& conditions,
                              std::int64_t limit);

// Runs the search in the read of `connection` with the chosen form, or with
// `form` when one is given.
std::vector<ClipboardItem> runSearch(const Connection& connection, const SearchQuery& query,
                                     const SearchScope& scope, std::int64_t limit,
                                     std::optional<SearchForm> form = std::nullopt);

// The rows of the search after its first `listed`, which end with `last`,
// up to `limit` of them. The forms that walk newest first by rowid start
// below `last`; the others read the first rows again and skip them. None
// when `last` is no longer the `listed`th row (the history changed since),
// or when nothing is listed.
std::optional<std::vector<ClipboardItem>> runSearchAfter(const Connection& connection,
                                                         const SearchQuery& query, const SearchScope& scope,
                                                         std::int64_t listed, const ClipboardItem& last,
                                                         std::int64_t limit);

}  // namespace marrowdeck
