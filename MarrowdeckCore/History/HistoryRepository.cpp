#include "MarrowdeckCore/History/HistoryRepository.h"

#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/ItemQueries.h"
#include "MarrowdeckCore/History/RecordCoding.h"

namespace marrowdeck {

namespace q = itemqueries;

namespace {

// Longest file name kept by renameItemFile, in user-perceived characters.
constexpr std::size_t maxFileNameLength = 200;

}  // namespace

HistoryRepository::HistoryRepository(std::shared_ptr<HistoryDatabase> database,
                                     std::shared_ptr<Scheduler> mainScheduler, Clock clock)
    : database_(std::move(database)), mainScheduler_(std::move(mainScheduler)), clock_(std::move(clock)) {}

Date HistoryRepository::now() const { return clock_ ? clock_() : std::chrono::system_clock::now(); }

RecordResult HistoryRepository::recordItem(const ClipboardItem& item) const {
    return pool().write([&](const Connection& connection) {
        auto stored = q::findByHash(connection, item.contentHash);
        if (!stored) {
            insertRecord(connection, item);
            return RecordResult::inserted(item);
        }
        stored->lastUsedAt = item.lastUsedAt;
        if (!stored->sourceAppName) {
            stored->sourceBundleID = item.sourceBundleID;
            stored->sourceAppName = item.sourceAppName;
        }
        updateRecord(connection, *stored);
        connection.execute("UPDATE item SET copyCount = copyCount + 1 WHERE id = ?", {stored->id});
        return RecordResult::bumped(std::move(*stored));
    });
}

std::optional<ClipboardItem> HistoryRepository::touchItem(const std::string& contentHash, Date date) const {
    return pool().write([&](const Connection& connection) {
        auto stored = q::findByHash(connection, contentHash);
        if (stored) {
            stored->lastUsedAt = date;
            updateRecord(connection, *stored);
        }
        return stored;
    });
}

void HistoryRepository::markItemUsed(const std::string& id, Date date) const {
    pool().write([&](const Connection& connection) {
        connection.execute("UPDATE item SET lastUsedAt = ?, useCount = useCount + 1 WHERE id = ?", {date, id});
    });
}

void HistoryRepository::setPinned(const std::string& id, bool pinned) const {
    pool().write([&](const Connection& connection) {
        connection.execute("UPDATE item SET isPinned = ? WHERE id = ?", {pinned, id});
    });
}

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
        if (!trimmed.empty()) stored = unicode::truncateGraphemes(trimmed, maxFileNameLength);
    }
    pool().write([&](const Connection& connection) {
        connection.execute("UPDATE item SET originalFileName = ? WHERE id = ?", {stored, id});
    });
}

std::vector<std::string> HistoryRepository::deleteItems(const std::vector<std::string>& ids) const {
    if (ids.empty()) return {};
    return pool().write([&](const Connection& connection) {
        const auto rows = q::selectRowsByIDs(connection, ids);
        q::deleteByIDs(connection, ids);
        return q::fileNames(rows);
    });
}

std::vector<std::string> HistoryRepository::clearHistory(bool keepProtected) const {
    return pool().write([&](const Connection& connection) {
        if (keepProtected) {
            const auto rows = q::selectDeletedRows(
                connection, "SELECT id, imageFile, thumbFile FROM item WHERE isPinned = 0 AND folderID IS NULL");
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
