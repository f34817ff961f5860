/*
 * Looks up, lists and deletes rows of table "item" through SQL with bound arguments. Both lookups
 * share one helper that takes the first row read. The operations on id lists share a second helper
 * that splits the list into statements of bounded size, so one call may run several statements, or
 * none for an empty list. The rows selected for a deletion carry their file names; they must be
 * read before the delete runs, since the names are gone with the rows.
 */
#include "MarrowdeckCore/History/ItemQueries.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "MarrowdeckCore/History/RecordCoding.h"

namespace marrowdeck::itemqueries {

namespace {

// The key is the single bound argument, so the statement must have exactly one placeholder. No
// match gives nullopt, not an error.
std::optional<ClipboardItem> findOne(const Connection& connection, std::string_view sql,
                                     const std::string& key) {
    auto items = readAll(connection, sql, {key}, readClipboardItem);
    if (items.empty()) return std::nullopt;
    return std::move(items.front());
}

// Well below SQLite's limit on the number of parameters of one statement.
constexpr std::size_t idsPerStatement = 500;

}  // namespace

std::optional<ClipboardItem> findByHash(const Connection& connection, const std::string& contentHash) {
    return findOne(connection, "SELECT * FROM item WHERE contentHash = ? LIMIT 1", contentHash);
}

std::optional<ClipboardItem> findByID(const Connection& connection, const std::string& id) {
    return findOne(connection, "SELECT * FROM item WHERE id = ? LIMIT 1", id);
}

std::vector<DeletedRow> selectDeletedRows(const Connection& connection, std::string_view sql,
                                          const DatabaseArguments& arguments) {
    // Columns are read by name, so their order in the statement is free, but it must select all
    // three.
    return readAll(connection, sql, arguments, [](const Row& row) {
        return DeletedRow{row.text("id"), row.optionalText("imageFile"), row.optionalText("thumbFile")};
    });
}

namespace {

// Calls `run` with "prefix(?, ?, ...)" and the matching ids, a chunk at a time.
// Each id goes into one chunk only, so that a row listed twice is selected
// (and its files named) once, even when the two mentions fall in two chunks.
template <typename Run>
void forEachIDChunk(const std::vector<std::string>& listed, std::string_view prefix, Run run) {
    std::vector<std::string> ids;
    // The views point into the caller's strings, not into ids, whose strings move when that vector
    // grows.
    std::unordered_set<std::string_view> seen;
    for (const auto& id : listed) {
        if (seen.insert(id).second) ids.push_back(id);
    }
    // 1,200 distinct ids give chunks of 500, 500 and 200.
    for (std::size_t start = 0; start < ids.size(); start += idsPerStatement) {
        const std::size_t count = std::min(idsPerStatement, ids.size() - start);
        std::string sql(prefix);
        // The loop condition leaves at least one id here, so the first placeholder needs no check.
        sql += "(?";
        for (std::size_t i = 1; i < count; ++i) sql += ", ?";
        sql += ")";
        DatabaseArguments arguments(ids.begin() + static_cast<std::ptrdiff_t>(start),
                                    ids.begin() + static_cast<std::ptrdiff_t>(start + count));
        run(sql, arguments);
    }
}

}  // namespace

std::vector<DeletedRow> selectRowsByIDs(const Connection& connection, const std::vector<std::string>& ids) {
    std::vector<DeletedRow> rows;
    forEachIDChunk(ids, "SELECT id, imageFile, thumbFile FROM item WHERE id IN ",
                   [&](const std::string& sql, const DatabaseArguments& arguments) {
                       auto chunk = selectDeletedRows(connection, sql, arguments);
                       rows.insert(rows.end(), std::make_move_iterator(chunk.begin()),
                                   std::make_move_iterator(chunk.end()));
                   });
    return rows;
}

// With more than 500 distinct ids the deletion is several statements; it is all or nothing only
// inside a transaction of the caller.
void deleteByIDs(const Connection& connection, const std::vector<std::string>& ids) {
    forEachIDChunk(ids, "DELETE FROM item WHERE id IN ",
                   [&](const std::string& sql, const DatabaseArguments& arguments) {
                       connection.execute(sql, arguments);
                   });
}

std::vector<std::string> fileNames(const std::vector<DeletedRow>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) {
        if (row.imageFile) names.push_back(*row.imageFile);
        if (row.thumbFile) names.push_back(*row.thumbFile);
    }
    return names;
}

}  // namespace marrowdeck::itemqueries
