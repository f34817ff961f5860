// Clearing the history a step at a time, and compacting the file afterwards
// so that deleted text lingers neither in the full-text index nor in free
// pages or the write-ahead log.
#include <algorithm>
#include <limits>

#include "MarrowdeckCore/History/FileRebuild.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/ItemQueries.h"

namespace marrowdeck {

namespace q = itemqueries;

PruneChunk HistoryRepository::clearChunk(bool keepProtected, std::int64_t maxRows) const {
    const std::int64_t chunk =
        std::clamp<std::int64_t>(maxRows, 1, std::numeric_limits<std::int64_t>::max() - 1);
    PruneChunk cleared = pool().writeLeavingCheckpoint([&](const Connection& connection) {
        // One row more than removed tells whether more remain.
        const char* sql = keepProtected ? "SELECT id, imageFile, thumbFile FROM item "
                                          "WHERE isPinned = 0 AND folderID IS NULL ORDER BY rowid LIMIT ?"
                                        : "SELECT id, imageFile, thumbFile FROM item ORDER BY rowid LIMIT ?";
        std::vector<q::DeletedRow> rows = q::selectDeletedRows(connection, sql, {chunk + 1});
        PruneChunk result;
        result.more = static_cast<std::int64_t>(rows.size()) > chunk;
        if (result.more) rows.resize(static_cast<std::size_t>(chunk));
        result.removed = static_cast<std::int64_t>(rows.size());
        if (rows.empty()) return result;
        std::vector<std::string> ids;
        ids.reserve(rows.size());
        for (const auto& row : rows) ids.push_back(row.id);
        q::deleteByIDs(connection, ids);
        result.fileNames = q::fileNames(rows);
        return result;
    });
    // A checkpoint that cannot run now is left to the next commit.
    pool().checkpoint();
    return cleared;
}

void HistoryRepository::compact() const {
    if (pool().isInMemory()) return;
    pool().writeWithoutTransaction([](const Connection& connection) {
        // Deleted rows stay in the index's older segments until they merge.
        connection.executeScript("INSERT INTO item_fts (item_fts) VALUES ('optimize')");
        connection.executeScript("PRAGMA wal_checkpoint(TRUNCATE)");
        // The rebuild goes through the log, which it copies in and empties
        // again. Readers that keep it from being emptied leave it to the
        // next checkpoint, which a later write starts.
        (void)rebuildFile(connection, Rebuild::always);
    });
}

}  // namespace marrowdeck
