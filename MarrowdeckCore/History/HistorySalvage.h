#pragma once
// Starting a new history from a damaged one. The damaged file is kept aside
// exactly as it is, and the new history gets every row that can still be
// read from it: a damaged page costs the rows on it, not the rest. What the
// histories kept aside name stays known, so that no file of theirs is taken
// for unused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace marrowdeck {

struct SalvageResult {
    std::filesystem::path keptAs;  // where the damaged file now is
    std::int64_t items = 0;        // rows carried over, per table
    std::int64_t folders = 0;
    std::int64_t savedItems = 0;
    // How many items the damaged file held, when that is known: from its
    // tree of items when it was whole, else from its own index of them.
    std::optional<std::int64_t> itemsInDamagedFile;
    // Whether the new history is known to hold every item of the damaged
    // one: false when items are missing, and when nobody can tell (a
    // damaged tree of items and no index to count them).
    bool everyItemCarried = false;
};

// Makes a new history beside the file ("<file>.repairing") and copies into
// it, under their own rowids, the folders, saved items and items it can read
// in the damaged file: read from its pages (DamagedHistoryFile), so that a
// damaged page costs the rows on it and a damaged first page (the file's
// schema) none. Rows that break the new file's rules are left out; an
// item's folder that could not be read is dropped from it. Once the new file is
// complete and passes SQLite's integrity check, the damaged file (with its
// write-ahead log and shared-memory index, which go first, so that the new
// file never meets an old log) is renamed to the first free name of
// "<file>.damaged", "<file>.damaged-2", …, and the new file takes its name.
// Throws when any step fails (the new history's errors, the file system's);
// the damaged file is then where it was, byte for byte, and the half-made
// new file is gone. A missing file just becomes a new history. Must not run
// while the file is open.
SalvageResult salvageHistory(const std::filesystem::path& file);

// The damaged histories that repairs kept aside beside `file` and that are
// still there ("<file>.damaged", "<file>.damaged-2", …); none when the
// folder cannot be listed.
std::optional<std::vector<std::filesystem::path>> keptAsideHistories(const std::filesystem::path& file);

// The image and thumbnail files that the histories kept aside beside `file`
// name. None when one of them cannot be read whole (a damaged one, as a rule):
// which files it names cannot be known then, those of the items a repair
// could not carry among them.
std::optional<std::set<std::string>> imageFilesOfKeptHistories(const std::filesystem::path& file);

}  // namespace marrowdeck
