#pragma once
// The migrations of the history database, in the order they run.
#include "MarrowdeckCore/Database/DatabaseMigrator.h"

namespace marrowdeck {

// The migration that every history records first: a database whose migration
// log lacks it is some other program's.
inline constexpr const char* historyFirstMigration = "v1";

DatabaseMigrator historyMigrator();

}  // namespace marrowdeck
