// Read-only questions about how the history is used. The uses of an item are
// its copies plus its pastes: (item.copyCount + item.useCount).
#include <limits>

#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/RecordCoding.h"

namespace marrowdeck {

namespace {

// Needs a row that holds the item's own columns and also one named "uses"; both queries below
// select that sum under this alias.
HistoryRepository::UsedItem readUsedItem(const Row& row) {
    return HistoryRepository::UsedItem{readClipboardItem(row), row.integer("uses")};
}

}  // namespace

std::vector<HistoryRepository::UsedItem> HistoryRepository::mostUsedItems(Date since,
                                                                          std::int64_t limit) const {
    return pool().read([&](const Connection& connection) {
        // The bound of 2 leaves out what was copied once and never pasted (1 + 0 = 1) and lets in
        // one copy with one paste (1 + 1 = 2). The date bound is inclusive, and equal sums are
        // ordered by latest use.
        return readAll(connection,
                       "SELECT item.*, (item.copyCount + item.useCount) AS uses FROM item\n"
                       "WHERE item.lastUsedAt >= ? AND (item.copyCount + item.useCount) >= 2\n"
                       "ORDER BY uses DESC, item.lastUsedAt DESC LIMIT ?",
                       {since, limit}, readUsedItem);
    });
}

std::vector<HistoryRepository::UsedItem> HistoryRepository::worthSavingItems(
    std::int64_t minimumUses, const std::set<std::string>& excludedIDs, std::int64_t limit) const {
    // Enough rows to fill the count after the left-out ones are dropped; a
    // count near the largest integer means all rows and must not wrap round.
    const auto excluded = static_cast<std::int64_t>(excludedIDs.size());
    // With a limit of 10 and 3 excluded ids, 13 rows are fetched: even if the first 3 are all
    // excluded, 10 remain. The test subtracts from the maximum because adding first could already
    // overflow.
    const std::int64_t fetched = limit > std::numeric_limits<std::int64_t>::max() - excluded
                                     ? std::numeric_limits<std::int64_t>::max()
                                     : limit + excluded;
    auto candidates = pool().read([&](const Connection& connection) {
        // The text is trimmed of spaces, tabs, line feeds and carriage returns before it is
        // compared with saved values, so a copied " abc" counts as saved when "abc" is. LENGTH
        // counts characters, and for a NULL text it gives NULL, which fails the test and drops the
        // row.
        return readAll(
            connection,
            "SELECT item.*, (item.copyCount + item.useCount) AS uses FROM item\n"
            "WHERE item.contentType IN ('text', 'url') AND item.isPinned = 0 AND item.folderID IS NULL\n"
            "  AND (item.copyCount + item.useCount) >= ? AND LENGTH(item.text) <= 500\n"
            "  AND NOT EXISTS (SELECT 1 FROM saved_item s\n"
            "                  WHERE s.value = TRIM(item.text, ' ' || char(9) || char(10) || char(13)))\n"
            "ORDER BY uses DESC, item.lastUsedAt DESC LIMIT ?",
            {minimumUses, fetched}, readUsedItem);
    });
    std::vector<UsedItem> kept;
    for (auto& candidate : candidates) {
        // Excluded ids needn't be among the fetched rows, so more candidates than the limit can be
        // left; the loop stops at the limit. Testing before adding makes a limit of 0 give an
        // empty list.
        if (static_cast<std::int64_t>(kept.size()) >= limit) break;
        if (!excludedIDs.contains(candidate.item.id)) kept.push_back(std::move(candidate));
    }
    return kept;
}

HistoryRepository::UsageTotals HistoryRepository::usageTotals() const {
    return pool().read([](const Connection& connection) {
        UsageTotals totals;
        // SUM over an empty table is NULL, which COALESCE turns into 0. Only useCount is summed
        // here, without the copies that the two lists above add.
        totals.itemUses = connection.integer("SELECT COALESCE(SUM(useCount), 0) FROM item");
        totals.screenshots = connection.integer(
            "SELECT COUNT(*) FROM item WHERE source IN ('screenshotFolder', 'screenshotClipboard')");
        totals.savedUses = connection.integer("SELECT COALESCE(SUM(useCount), 0) FROM saved_item");
        return totals;
    });
}

std::set<std::string> HistoryRepository::imageFiles() const {
    return pool().read([](const Connection& connection) {
        std::set<std::string> files;
        auto statement =
            connection.prepare("SELECT imageFile, thumbFile FROM item WHERE contentType = 'image'");
        while (statement.step()) {
            // Column 0 is the image and 1 the thumbnail. Either may be NULL, and is then skipped
            // so that no empty name enters the set; a name shared by several rows is held once.
            for (int column : {0, 1}) {
                if (!statement.isNull(column)) files.insert(statement.text(column));
            }
        }
        return files;
    });
}

std::int64_t HistoryRepository::itemCount() const {
    return pool().read(
        [](const Connection& connection) { return connection.integer("SELECT COUNT(*) FROM item"); });
}

std::int64_t HistoryRepository::savedItemCount() const {
    return pool().read(
        [](const Connection& connection) { return connection.integer("SELECT COUNT(*) FROM saved_item"); });
}

}  // namespace marrowdeck
