// Pruning by the retention limits. Pinned items and items in a folder are
// protected: never removed and not counted toward the limit.
//
// Both rules remove a prefix of the unprotected rows in the order of the
// lastUsedAt index (lastUsedAt, then rowid): the age rule the rows before the
// cutoff, the count rule the rows up to the newest one beyond the limit. So
// their union is the longer of the two prefixes, and removing its oldest rows
// changes neither rule's verdict on the others: pruning can go a chunk of the
// oldest rows at a time and still remove exactly the rows of one pass.
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/ItemQueries.h"
#include "MarrowdeckCore/History/RowidOrder.h"
#include "MarrowdeckCore/History/SetApartPrune.h"

namespace marrowdeck {

namespace q = itemqueries;

namespace {

// Rows removed by one pass of applyRetention per statement: bounds its memory.
constexpr std::int64_t rowsPerPass = 1000;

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

// The index is named because the planner would otherwise pick the folder
// index for "folderID IS NULL" and sort nearly the whole table.
constexpr const char* oldestBeforeCutoff =
    "SELECT id, imageFile, thumbFile FROM item INDEXED BY item_on_lastUsedAt "
    "WHERE lastUsedAt < ? AND isPinned = 0 AND folderID IS NULL ORDER BY lastUsedAt, rowid LIMIT ?";

// The subquery finds the newest unprotected row beyond the limit once; every
// row up to it in index order is beyond the limit too.
constexpr const char* oldestBeyondCount =
    "SELECT id, imageFile, thumbFile FROM item INDEXED BY item_on_lastUsedAt "
    "WHERE (lastUsedAt, rowid) <= (SELECT lastUsedAt, rowid FROM item INDEXED BY item_on_lastUsedAt "
    "WHERE isPinned = 0 AND folderID IS NULL ORDER BY lastUsedAt DESC, rowid DESC LIMIT 1 OFFSET ?) "
    "AND isPinned = 0 AND folderID IS NULL ORDER BY lastUsedAt, rowid LIMIT ?";

// The oldest rows that the limits remove, at most `limit`, oldest first, and
// how many of them each rule selects: the first `byAge` by the age rule, the
// first `byCount` by the count rule.
struct Beyond {
    std::vector<q::DeletedRow> rows;
    std::size_t byAge = 0;
    std::size_t byCount = 0;
};

Beyond oldestBeyondLimits(const Connection& connection, const RetentionPolicy& policy, Date now,
                          std::int64_t limit) {
    std::vector<q::DeletedRow> byAge;
    std::vector<q::DeletedRow> byCount;
    if (const auto maxAge = representableAge(policy.maxAge, now)) {
        byAge = q::selectDeletedRows(connection, oldestBeforeCutoff, {now - *maxAge, limit});
    }
    if (policy.maxItems) {
        byCount = q::selectDeletedRows(connection, oldestBeyondCount,
                                       {std::max<std::int64_t>(*policy.maxItems, 0), limit});
    }
    // Two prefixes of one order: the longer holds the shorter.
    Beyond beyond{{}, byAge.size(), byCount.size()};
    beyond.rows = std::move(byAge.size() >= byCount.size() ? byAge : byCount);
    return beyond;
}

// The newest row that the limits remove, in the order of the lastUsedAt
// index; none when they remove nothing.
std::optional<setapart::Boundary> lastBeyondLimits(const Connection& connection,
                                                   const RetentionPolicy& policy, Date now) {
    std::optional<setapart::Boundary> last;
    const auto consider = [&](const std::string& sql, const DatabaseArguments& arguments) {
        auto statement = connection.prepare(sql);
        statement.bind(arguments);
        if (!statement.step()) return;
        setapart::Boundary found{statement.text(0), statement.int64(1)};
        if (!last || std::tie(found.lastUsedAt, found.rowid) > std::tie(last->lastUsedAt, last->rowid)) {
            last = std::move(found);
        }
    };
    const auto withCondition = [](std::string_view condition) {
        std::string sql =
            "SELECT lastUsedAt, rowid FROM item INDEXED BY item_on_lastUsedAt WHERE isPinned = 0 AND "
            "folderID "
            "IS NULL";
        sql += condition;
        sql += " ORDER BY lastUsedAt DESC, rowid DESC LIMIT 1 OFFSET ?";
        return sql;
    };
    if (const auto maxAge = representableAge(policy.maxAge, now)) {
        consider(withCondition(" AND lastUsedAt < ?"), {now - *maxAge, std::int64_t{0}});
    }
    if (policy.maxItems) consider(withCondition(""), {std::max<std::int64_t>(*policy.maxItems, 0)});
    return last;
}

std::vector<std::string> idsOf(const std::vector<q::DeletedRow>& rows, std::size_t count) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count; ++i) ids.push_back(rows[i].id);
    return ids;
}

}  // namespace

std::vector<std::string> HistoryRepository::applyRetention(const RetentionPolicy& policy, Date now) const {
    return pool().write([&](const Connection& connection) {
        // The files of the age rule's rows in the order removed, then those of
        // the count rule's rows newest first, as that rule lists them.
        std::vector<std::string> files;
        std::vector<q::DeletedRow> byCount;
        bool removed = false;
        for (;;) {
            Beyond beyond = oldestBeyondLimits(connection, policy, now, rowsPerPass);
            if (beyond.rows.empty()) break;
            removed = true;
            q::deleteByIDs(connection, idsOf(beyond.rows, beyond.rows.size()));
            const auto ageFiles = q::fileNames({beyond.rows.begin(), beyond.rows.begin() + beyond.byAge});
            files.insert(files.end(), ageFiles.begin(), ageFiles.end());
            // Only rows with files need remembering.
            for (std::size_t i = 0; i < beyond.byCount; ++i) {
                if (beyond.rows[i].imageFile || beyond.rows[i].thumbFile) byCount.push_back(beyond.rows[i]);
            }
        }
        std::reverse(byCount.begin(), byCount.end());
        const auto countFiles = q::fileNames(byCount);
        files.insert(files.end(), countFiles.begin(), countFiles.end());
        // Pruning may have removed the rows that broke the rowid order.
        if (removed) rowidorder::verifyIfNotHolding(connection);
        return files;
    });
}

std::optional<PruneChunk> HistoryRepository::pruneSetApart(const RetentionPolicy& policy, Date now,
                                                           std::int64_t leastRemoved) const {
    auto result = pool().write([&](const Connection& connection) -> std::optional<PruneChunk> {
        const auto boundary = lastBeyondLimits(connection, policy, now);
        if (!boundary) return std::nullopt;
        const auto removed = setapart::setApart(connection, *boundary, leastRemoved);
        if (!removed) return std::nullopt;
        // The kept rows were written to a table that took the place of
        // "item": SQLite reported them under its first name.
        pool().noteChanged("item");
        rowidorder::verifyIfNotHolding(connection);
        return PruneChunk{{}, *removed, true};
    });
    if (result) pool().checkpoint();
    return result;
}

PruneChunk HistoryRepository::pruneChunk(const RetentionPolicy& policy, Date now,
                                         std::int64_t maxRows) const {
    const std::int64_t chunk =
        std::clamp<std::int64_t>(maxRows, 1, std::numeric_limits<std::int64_t>::max() - 1);
    // A drain ends by wiping the pages it freed, which runs in no transaction.
    if (pool().read([](const Connection& connection) { return setapart::wipeDue(connection); })) {
        pool().writeWithoutTransaction(
            [](const Connection& connection) { setapart::wipeFreedPages(connection); });
        return PruneChunk{{}, 0, true};
    }
    // The writer is held for the deletion only: the log it leaves is copied
    // into the file afterwards, beside the writes of others.
    PruneChunk pruned = pool().writeLeavingCheckpoint([&](const Connection& connection) {
        // What an earlier prune set apart goes first, a slice at a time; the
        // limits are applied again after it.
        if (setapart::draining(connection)) {
            PruneChunk drained = setapart::drainStep(connection);
            drained.more = true;
            return drained;
        }
        // One row more than removed tells whether more remain.
        Beyond beyond = oldestBeyondLimits(connection, policy, now, chunk + 1);
        const std::size_t count = std::min(beyond.rows.size(), static_cast<std::size_t>(chunk));
        PruneChunk result;
        result.removed = static_cast<std::int64_t>(count);
        result.more = beyond.rows.size() > count;
        if (count == 0) return result;
        q::deleteByIDs(connection, idsOf(beyond.rows, count));
        beyond.rows.resize(count);
        result.fileNames = q::fileNames(beyond.rows);
        // Pruning may have removed the rows that broke the rowid order; what
        // is left is smallest once pruning is done.
        if (!result.more) rowidorder::verifyIfNotHolding(connection);
        return result;
    });
    // A checkpoint that cannot run now is left to the next commit, which
    // runs its own: the rows are gone either way and the names are returned.
    pool().checkpoint();
    return pruned;
}

}  // namespace marrowdeck
