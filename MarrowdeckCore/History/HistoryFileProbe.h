#pragma once
// A look into a history file that changes nothing in it: whether it holds
// any history at all.
#include <filesystem>

namespace marrowdeck {

// True only when the file opens, read-only, as a database whose history
// tables (items, folders, saved items) are all empty or absent. A file that
// cannot be opened or read counts as holding history. Never writes to it.
bool holdsNoHistory(const std::filesystem::path& file);

}  // namespace marrowdeck
