// Pruning by the retention limits. Pinned items and items in a folder are
// protected: never removed and not counted toward the limit.
#include <cmath>
#include <limits>
#include <set>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/ItemQueries.h"
#include "MarrowdeckCore/History/RowidOrder.h"

namespace marrowdeck {

namespace q = itemqueries;

std::vector<std::string> HistoryRepository::applyRetention(const RetentionPolicy& policy, Date now) const {
    return pool().write([&](const Connection& connection) {
        std::vector<q::DeletedRow> selected;
        if (policy.maxAge) {
            const auto cutoff =
                now - std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(*policy.maxAge));
            selected = q::selectDeletedRows(connection,
                                            "SELECT id, imageFile, thumbFile FROM item "
                                            "WHERE isPinned = 0 AND folderID IS NULL AND lastUsedAt < ?",
                                            {cutoff});
        }
        if (policy.maxItems) {
            const auto beyondLimit = q::selectDeletedRows(connection,
                                                          "SELECT id, imageFile, thumbFile FROM item "
                                                          "WHERE isPinned = 0 AND folderID IS NULL "
                                                          "ORDER BY lastUsedAt DESC LIMIT ? OFFSET ?",
                                                          {std::numeric_limits<std::int64_t>::max(),
                                                           std::max<std::int64_t>(*policy.maxItems, 0)});
            selected.insert(selected.end(), beyondLimit.begin(), beyondLimit.end());
        }
        std::set<std::string> unique;
        for (const auto& row : selected) unique.insert(row.id);
        if (unique.empty()) return std::vector<std::string>{};
        q::deleteByIDs(connection, std::vector<std::string>(unique.begin(), unique.end()));
        // Pruning may have removed the rows that broke the rowid order.
        rowidorder::verifyIfNotHolding(connection);
        return q::fileNames(selected);
    });
}

}  // namespace marrowdeck
