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

namespace {

// The age limit as a duration, or none when there is none or it reaches
// further back than the clock can count, where no item can be older.
std::optional<Date::duration> representableAge(std::optional<double> maxAge, Date now) {
    if (!maxAge || std::isnan(*maxAge)) return std::nullopt;
    using Seconds = std::chrono::duration<double>;
    const auto seconds = [](Date date) { return Seconds(date.time_since_epoch()).count(); };
    const double furthestBack = seconds(now) - seconds(Date::min());
    const double furthestAhead = seconds(Date::max()) - seconds(now);
    // A second of margin keeps double rounding away from the edge.
    if (*maxAge >= furthestBack - 1.0) return std::nullopt;
    const double age = std::max(*maxAge, -(furthestAhead - 1.0));
    return std::chrono::duration_cast<Date::duration>(Seconds(age));
}

}  // namespace

std::vector<std::string> HistoryRepository::applyRetention(const RetentionPolicy& policy, Date now) const {
    return pool().write([&](const Connection& connection) {
        std::vector<q::DeletedRow> selected;
        if (const auto maxAge = representableAge(policy.maxAge, now)) {
            const auto cutoff = now - *maxAge;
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
