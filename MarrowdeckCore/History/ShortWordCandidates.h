#pragma once
// The rows that may hold a search word of one or two characters, found
// through indexes instead of testing every row.
//
// Such a word is matched by LIKE, which no index answers, and the full-text
// index holds trigrams only. Yet every occurrence of a word of one or two
// code points in a column either begins a trigram of that column (some
// character follows it within the column) or lies within the column's last
// two characters. So the rows holding it are among the rows with a trigram
// that begins with the word, read from the full-text index's vocabulary as a
// range of terms, and the rows whose last two characters hold it, read from
// the tail indexes of migration "v6-tail-indexes". A word of three or more
// code points (one or two characters as a person reads them) is a phrase of
// the full-text index itself. The index folds case more widely than LIKE, so
// the rows found are a superset: the search still tests each with its LIKE.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"

namespace marrowdeck {

// The temporary table, made on every connection of the history, through
// which the full-text index's terms are read by range.
inline constexpr const char* fullTextTermsTable =
    "CREATE VIRTUAL TABLE IF NOT EXISTS temp.item_fts_instances USING fts5vocab(main, item_fts, instance)";

// The rowids, ascending, of every row whose text, recognised text,
// application name or file name may hold `word`; none when they are more than
// `cap` or the word cannot be looked up this way (a NUL byte in it).
std::optional<std::vector<std::int64_t>> shortWordCandidates(const Connection& connection,
                                                             std::string_view word, std::size_t cap);

}  // namespace marrowdeck
