/*
 * Records copied content in the history table and changes, deletes or fetches its rows, each
 * operation inside a single pool write or read. Recording looks content up by its hash: a new hash
 * inserts a row, a known one refreshes the row that holds it. Recording known content, touching
 * and marking as used all go through useRow, because a new lastUsedAt may call for a new rowid as
 * well. The other updates leave both alone, so a row keeps its place in the order of use.
 * Deletions read the file names first and hand them back.
 */
#include "MarrowdeckCore/History/HistoryRepository.h"

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/ItemQueries.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/RowidOrder.h"
#include "MarrowdeckCore/History/TextAnalysis.h"

namespace marrowdeck {

namespace q = itemqueries;

namespace {

// Longest file name kept by renameItemFile, in user-perceived characters.
constexpr std::size_t maxFileNameLength = 200;

// Sets `assignments` (with their arguments) on the row `id`, whose lastUsedAt
// becomes `date`, and moves the row to the newest rowid when that keeps the
// rowid order the search relies on. An unknown id changes nothing.
void useRow(const Connection& connection, const std::string& id, Date date, const std::string& assignments,
            DatabaseArguments arguments) {
    // The present rowid is needed before the update, since rowidForUse decides from it and the
    // date whether the row has to move.
    auto statement = connection.prepare("SELECT rowid FROM item WHERE id = ?");
    statement.bind({id});
    if (!statement.step()) return;
    const auto newRowid = rowidorder::rowidForUse(connection, statement.int64(0), date);
    // Placeholders are bound by position, so text and arguments must grow in step. Touching a row
    // that moves gives "SET lastUsedAt = ?, rowid = ? WHERE id = ?" with the date, the new rowid
    // and the id; without a move the middle pair is absent.
    std::string sql = "UPDATE item SET " + assignments;
    if (newRowid) {
        sql += ", rowid = ?";
        arguments.emplace_back(*newRowid);
    }
    sql += " WHERE id = ?";
    arguments.emplace_back(id);
    connection.execute(sql, arguments);
}

}  // namespace

HistoryRepository::HistoryRepository(std::shared_ptr<HistoryDatabase> database,
                                     std::shared_ptr<Scheduler> mainScheduler, Clock clock)
    : database_(std::move(database)), mainScheduler_(std::move(mainScheduler)), clock_(std::move(clock)) {}

// An empty std::function throws when called, hence the test before use.
Date HistoryRepository::now() const { return clock_ ? clock_() : std::chrono::system_clock::now(); }

RecordResult HistoryRepository::recordItem(const ClipboardItem& item) const {
    return pool().write([&](const Connection& connection) { return recordIn(connection, item); });
}

std::vector<RecordResult> HistoryRepository::recordItems(const std::vector<ClipboardItem>& items) const {
    // Returns before the writer is taken, so an empty batch waits for nobody.
    if (items.empty()) return {};
    return pool().write([&](const Connection& connection) {
        std::vector<RecordResult> results;
        results.reserve(items.size());
        // Later items see the rows of earlier ones, although nothing is committed yet: the same
        // new content twice in a batch gives one insertion, then one bump of that row.
        for (const ClipboardItem& item : items) results.push_back(recordIn(connection, item));
        return results;
    });
}

RecordResult HistoryRepository::recordIn(const Connection& connection, const ClipboardItem& item) const {
    auto stored = q::findByHash(connection, item.contentHash);
    if (!stored) {
        // Must run before the insertion, while the table does not yet hold the new row.
        rowidorder::beforeInsert(connection, item.lastUsedAt);
        insertRecord(connection, item);
        return RecordResult::inserted(item);
    }
    stored->lastUsedAt = item.lastUsedAt;
    // Name and bundle ID are replaced as a pair, and only when no name is stored: the first named
    // source application stays, whichever one the content is copied from later.
    if (!stored->sourceAppName) {
        stored->sourceBundleID = item.sourceBundleID;
        stored->sourceAppName = item.sourceAppName;
    }
    // Writing the stored row back changes only these columns. One
    // statement for them, the copy count and the move to the newest rowid
    // rewrites the row's full-text entry once instead of three times.
    useRow(connection, stored->id, item.lastUsedAt,
           "lastUsedAt = ?, sourceBundleID = ?, sourceAppName = ?, copyCount = copyCount + 1",
           {item.lastUsedAt, stored->sourceBundleID, stored->sourceAppName});
    return RecordResult::bumped(std::move(*stored));
}

std::optional<ClipboardItem> HistoryRepository::touchItem(const std::string& contentHash, Date date) const {
    return pool().write([&](const Connection& connection) {
        auto stored = q::findByHash(connection, contentHash);
        if (stored) {
            // Set by hand so that the returned item agrees with the row without a second read.
            stored->lastUsedAt = date;
            useRow(connection, stored->id, date, "lastUsedAt = ?", {date});
        }
        return stored;
    });
}

// Raises useCount, whereas recording the same content again raises copyCount.
void HistoryRepository::markItemUsed(const std::string& id, Date date) const {
    pool().write([&](const Connection& connection) {
        useRow(connection, id, date, "lastUsedAt = ?, useCount = useCount + 1", {date});
    });
}

void HistoryRepository::setPinned(const std::string& id, bool pinned) const {
    pool().write([&](const Connection& connection) {
        connection.execute("UPDATE item SET isPinned = ? WHERE id = ?", {pinned, id});
    });
}

// No folder ID writes NULL, which takes the item out of its folder; unless pinned, it is then open
// to clearHistory(true).
void HistoryRepository::setFolder(const std::string& id, const std::optional<std::string>& folderID) const {
    pool().write([&](const Connection& connection) {
        connection.execute("UPDATE item SET folderID = ? WHERE id = ?", {folderID, id});
    });
}

void HistoryRepository::setOCRText(const std::string& id, const std::optional<std::string>& text) const {
    pool().write([&](const Connection& connection) {
        connection.execute("UPDATE item SET ocrText = ? WHERE id = ?", {text, id});
    });
}

void HistoryRepository::renameItemFile(const std::string& id, const std::optional<std::string>& name) const {
    std::optional<std::string> stored;
    if (name) {
        const auto trimmed = unicode::trimWhitespace(*name);
        // Trimming comes before the cut, so outer spaces use up none of the 200 characters. A
        // blank name leaves `stored` empty and clears the column: "  a.txt " becomes "a.txt", "
        // " becomes NULL.
        if (!TextAnalysis::isBlank(trimmed)) stored = unicode::truncateGraphemes(trimmed, maxFileNameLength);
    }
    pool().write([&](const Connection& connection) {
        connection.execute("UPDATE item SET originalFileName = ? WHERE id = ?", {stored, id});
    });
}

std::vector<std::string> HistoryRepository::deleteItems(const std::vector<std::string>& ids) const {
    if (ids.empty()) return {};
    return pool().write([&](const Connection& connection) {
        // Read before the deletion, as the file names exist only in the rows; one transaction
        // keeps other writes from coming between.
        const auto rows = q::selectRowsByIDs(connection, ids);
        q::deleteByIDs(connection, ids);
        return q::fileNames(rows);
    });
}

std::vector<std::string> HistoryRepository::clearHistory(bool keepProtected) const {
    return pool().write([&](const Connection& connection) {
        if (keepProtected) {
            const auto rows = q::selectDeletedRows(
                connection,
                "SELECT id, imageFile, thumbFile FROM item WHERE isPinned = 0 AND folderID IS NULL");
            // This condition must stay the same as in the SELECT above. If it were narrower, the
            // caller would be given the files of rows that remain; if wider, rows would go without
            // their files being named.
            connection.execute("DELETE FROM item WHERE isPinned = 0 AND folderID IS NULL");
            return q::fileNames(rows);
        }
        const auto rows = q::selectDeletedRows(connection, "SELECT id, imageFile, thumbFile FROM item");
        connection.execute("DELETE FROM item");
        return q::fileNames(rows);
    });
}

std::optional<ClipboardItem> HistoryRepository::item(const std::string& id) const {
    return pool().read([&](const Connection& connection) { return q::findByID(connection, id); });
}

}  // namespace marrowdeck
