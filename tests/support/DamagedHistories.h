#pragma once
// Damage done to a closed history file the way disks and crashes do it, and
// what is left of its items: those a read-only lookup by rowid still finds
// in the damaged file, and those whose pages the damage did not touch. A
// repair must carry both.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace marrowdeck {
class HistoryDatabase;
}

namespace testsupport {

std::string bytesOf(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

struct HistoryDamage {
    const char* name;
    void (*apply)(const std::filesystem::path& file);
    // SQLite refuses the file when the history is opened; else the damage
    // is met only where a walk over the rows reaches it.
    bool refusedAtOpen;
};

// Cut to half its length; its 16-byte signature overwritten; its first page
// overwritten after the 100-byte header; 8 KB of random bytes from the item
// page nearest the middle; two pages from there zeroed.
const std::vector<HistoryDamage>& historyDamages();

// The ids of the items that `SELECT * FROM item WHERE rowid = ?` reads for
// rowids 1 to `lastRowid` through a read-only connection to a copy of the
// file (told to read the pages a file cut short still has).
std::set<std::string> itemIdsFoundByLookup(const std::filesystem::path& file, std::int64_t lastRowid);
// The ids of the items whose pages (the table leaf holding the row and its
// overflow pages, as SQLite's page statistics of the undamaged `original`
// place them) are in `damaged` byte for byte: every row the damage left,
// whether or not SQLite can still reach it there.
std::set<std::string> itemIdsOnIntactPages(const std::filesystem::path& damaged,
                                           const std::filesystem::path& original);

// The ids of every item in a history.
std::set<std::string> itemIdsIn(const marrowdeck::HistoryDatabase& database);

}  // namespace testsupport
