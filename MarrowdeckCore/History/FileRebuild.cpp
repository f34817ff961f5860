#include "MarrowdeckCore/History/FileRebuild.h"

#include "MarrowdeckCore/Database/Connection.h"

namespace marrowdeck {

bool rebuildFile(const Connection& connection, Rebuild when) {
    if (when == Rebuild::always || connection.integer("PRAGMA freelist_count") > 0)
        connection.execute("VACUUM");
    // The first column says whether readers kept the checkpoint from
    // finishing.
    return connection.integer("PRAGMA wal_checkpoint(TRUNCATE)") == 0;
}

}  // namespace marrowdeck
