#pragma once
// Rebuilding the history file from its live pages, so that nothing of
// deleted rows stays in free pages or in the write-ahead log. Used where
// much was deleted at once: after the history is cleared or compacted, and
// at the end of a drain of rows set apart by a prune.
namespace marrowdeck {

class Connection;

enum class Rebuild {
    always,
    // Skipped when no page is free: a rebuild leaves none, so a rebuild
    // tried again after a busy checkpoint is not done twice.
    whenPagesAreFree,
};

// Write access outside any transaction (VACUUM runs in none): rewrites the
// live pages from the first one and cuts the file after them (VACUUM), then
// copies the log into the file and empties it, since the log still holds
// pages written before the rebuild. False when readers kept the log from
// being emptied. Holds the writer for a copy of the rows kept.
bool rebuildFile(const Connection& connection, Rebuild when);

}  // namespace marrowdeck
