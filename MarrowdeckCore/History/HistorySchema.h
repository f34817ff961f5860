#pragma once
// The migrations of the history database, in the order they run.
#include "MarrowdeckCore/Database/DatabaseMigrator.h"

namespace marrowdeck {

DatabaseMigrator historyMigrator();

}  // namespace marrowdeck
