#pragma once
// Keeps the rowids of table "item" in the order of lastUsedAt, so that the
// search can walk full-text matches newest first (by rowid, the order the
// full-text index already has) and stop after one page, instead of sorting
// every match by date.
//
// The order holds when, for any two rows, the one with the higher rowid has
// the same or a later lastUsedAt. New rows get the highest rowid anyway;
// a row whose lastUsedAt is set to the latest date moves to a new highest
// rowid (its full-text entry moves with it through the update trigger). A
// date earlier than the newest row's would break the order: the store then
// records that the order is broken and the search sorts by date again.
//
// Whether the order holds is kept in the database file itself (the header's
// user_version), written in the same transaction as the rows, so readers see
// it consistently with the rows of their snapshot: the order holds, is
// broken, or is unknown (any other value, as in a file written by code that
// did not keep the order).
// Every write of lastUsedAt must go through these functions. Never VACUUM
// the database: it may renumber rowids, which also breaks the external-content
// full-text index.
#include <cstdint>
#include <optional>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/Database/DatabaseDate.h"

namespace marrowdeck::rowidorder {

// Read access: whether item rowids follow lastUsedAt in this snapshot.
bool holds(const Connection& connection);

// Write access, before inserting a row whose lastUsedAt is `date` (it will get
// the highest rowid): marks the order broken when the date is earlier than the
// newest row's.
void beforeInsert(const Connection& connection, Date date);

// Write access, before setting the lastUsedAt of the row `rowid` to `date`:
// the rowid the row must take to keep the order (none to leave it where it
// is), marking the order broken when the date is earlier than another row's.
std::optional<std::int64_t> rowidForUse(const Connection& connection, std::int64_t rowid, Date date);

// Write access: decides an unknown or broken order by one walk of the
// lastUsedAt index and records the answer; returns whether it holds.
bool verify(const Connection& connection);
// Write access: verify() unless the order is known to hold.
void verifyIfNotHolding(const Connection& connection);

}  // namespace marrowdeck::rowidorder
