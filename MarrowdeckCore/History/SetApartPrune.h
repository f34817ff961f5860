#pragma once
// Pruning a history of which most goes, by keeping what stays instead of
// deleting what goes.
//
// Deleting a row costs about a fifth of a millisecond, most of it in the
// full-text index (the delete trigger tokenises the old text again and the
// index merges the delete markers), so removing a million rows row by row
// takes minutes whatever the steps. When few rows stay, `setApart` copies
// them, with their rowids, into a new table that takes the place of `item`,
// with its indexes, triggers and a full-text index built over the kept rows
// alone: one write transaction whose time grows with the rows kept (and
// with the old table's indexes, whose pages it frees). The old table and
// full-text index remain beside it under the names `item_old` and
// `item_fts_old`, read by nothing; `drainStep` drops the old full-text
// index a bounded slice of pages at a time (dropping pages costs no
// tokenising), then reads the old rows a slice at a time for the files of
// the removed ones and drops the old table whole, until both are gone. It
// frees their pages without overwriting each with zeros (that writing,
// twice the size of the old history, was most of the drain's time), so the
// removed texts stay in free pages until `wipeFreedPages` rebuilds the file
// without them, once, when the rows kept are all that is left to copy. A
// drain interrupted by a restart goes on at the next call, the wipe
// included. The old table keeps the kept rows too (removing them there
// would lengthen the transaction); the drain names no file of a row that
// the history still holds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/History/PruneChunk.h"

namespace marrowdeck::setapart {

// Where the rows that go end, in the order of the lastUsedAt index: every
// unprotected row at or before it goes, every other row stays.
struct Boundary {
    std::string lastUsedAt;
    std::int64_t rowid = 0;
};

// Write access. Keeps only the rows outside the boundary when at least
// `leastRemoved` rows go and they outnumber the rows kept at least twice;
// returns the number of rows removed, or none (nothing written) otherwise or
// while an earlier set-apart is still draining.
std::optional<std::int64_t> setApart(const Connection& connection, const Boundary& boundary,
                                     std::int64_t leastRemoved);

// Read or write access: whether a set-apart table is still to be emptied,
// or the pages it freed still to be wiped.
bool draining(const Connection& connection);

// Read or write access: whether all that is left of a drain is the wipe.
bool wipeDue(const Connection& connection);

// Write access outside any transaction (VACUUM runs in none): rebuilds the
// file from its live pages and empties the log, so that nothing of the
// drained rows stays in either, and ends the drain; leaves it to be tried
// again when readers keep the log from being emptied. Holds the writer for
// a copy of the rows kept.
void wipeFreedPages(const Connection& connection);

// Write access: empties a bounded slice of what setApart left; the files of
// the rows it drops, `more` while anything is left. `removed` stays 0: the
// rows left the history when they were set apart.
PruneChunk drainStep(const Connection& connection);

}  // namespace marrowdeck::setapart
