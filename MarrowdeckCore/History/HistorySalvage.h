#pragma once
// Starting a new history from a damaged one. The damaged file is kept aside
// exactly as it is, and the new history gets every row that can still be
// read from it: a damaged page costs the rows on it, not the rest.
#include <cstdint>
#include <filesystem>

namespace marrowdeck {

struct SalvageResult {
    std::filesystem::path keptAs;  // where the damaged file now is
    std::int64_t items = 0;        // rows carried over, per table
    std::int64_t folders = 0;
    std::int64_t savedItems = 0;
};

// Renames the history file (with its write-ahead log and shared-memory
// index, which go first, so that a new file never meets an old log) to the
// first free name of "<file>.damaged", "<file>.damaged-2", …, then creates
// a new history at `file` and copies into it, read-only from the kept file,
// the folders, saved items and items it can read. Rows that break the new
// file's rules are left out; an item's folder that could not be read is
// dropped from it. Throws std::filesystem::filesystem_error when the file
// cannot be moved aside (nothing is moved then), and the new history's own
// errors when it cannot be created (the damaged file stays aside). Must not
// run while the file is open.
SalvageResult salvageHistory(const std::filesystem::path& file);

}  // namespace marrowdeck
