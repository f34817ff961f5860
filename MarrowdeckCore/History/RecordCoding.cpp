/*
 * Turns history records into bound SQL arguments and result rows back into records. Writing
 * depends on position: the value lists, the column lists of the inserts and the SET lists of the
 * updates follow one field order and must change together. Both value lists leave out the id,
 * because an insert binds it first and an update binds it last, for the WHERE clause. Reading
 * hands a row to the shared field readers, either by column name or, for the fixed item column
 * list, by position.
 */
#include "MarrowdeckCore/History/RecordCoding.h"

#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/History/RecordFields.h"

namespace marrowdeck {

namespace {

// The 19 fields other than the id. Two neighbours of the same type swapped here would still bind
// without complaint and end up in each other's columns.
DatabaseArguments itemValues(const ClipboardItem& item) {
    return {std::string(rawValue(item.contentType)),
            item.text,
            item.preview,
            item.imageFile,
            item.thumbFile,
            item.imageWidth,
            item.imageHeight,
            item.ocrText,
            std::string(rawValue(item.source)),
            item.sourceBundleID,
            item.sourceAppName,
            item.originalFileName,
            item.createdAt,
            item.lastUsedAt,
            item.useCount,
            item.isPinned,
            item.contentHash,
            item.folderID,
            item.byteSize};
}

DatabaseArguments savedItemValues(const SavedItem& item) {
    return {std::string(rawValue(item.kind)),
            item.title,
            item.value,
            item.username,
            item.createdAt,
            item.lastUsedAt,
            item.useCount};
}

// The statement's last placeholder must be the id of its WHERE clause, as the id is appended after
// the field values.
void runUpdate(const Connection& connection, std::string_view sql, DatabaseArguments values,
               const std::string& id, std::string_view table) {
    values.emplace_back(id);
    connection.execute(sql, values);
    // SQLite counts the rows matched by the WHERE clause, even if the new values equal the old
    // ones, so zero means that no row has this id.
    if (connection.changes() == 0) throw RecordNotFoundError(std::string(table), id);
}

}  // namespace

ClipboardItem readClipboardItem(const Row& row) { return recordfields::clipboardItem(row); }

const std::string& itemColumns() {
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference. Moving a name here without moving the matching read in
    // recordfields::clipboardItem would put values into the wrong fields.
    static const std::string columns =
        "item.id, item.contentType, item.text, item.preview, item.imageFile, item.thumbFile, "
        "item.imageWidth, item.imageHeight, item.ocrText, item.source, item.sourceBundleID, "
        "item.sourceAppName, item.originalFileName, item.createdAt, item.lastUsedAt, item.useCount, "
        "item.isPinned, item.contentHash, item.folderID, item.byteSize";
    return columns;
}

// The item's columns must be adjacent and start at index first: with two other columns selected
// ahead of them, first is 2.
ClipboardItem readClipboardItemInOrder(const Statement& statement, int first) {
    return recordfields::clipboardItem(Row::inOrder(statement, first));
}

std::vector<ClipboardItem> readItemsInOrder(const Connection& connection, std::string_view sql,
                                            const DatabaseArguments& arguments) {
    Statement& statement = connection.cached(sql);
    // Declared before binding, so that the cached statement is also released when binding,
    // stepping or decoding a row throws.
    const Connection::ResetAfterUse reset(statement);
    statement.bind(arguments);
    std::vector<ClipboardItem> items;
    while (statement.step()) items.push_back(readClipboardItemInOrder(statement));
    return items;
}

Folder readFolder(const Row& row) { return recordfields::folder(row); }

SavedItem readSavedItem(const Row& row) { return recordfields::savedItem(row); }

void insertRecord(const Connection& connection, const ClipboardItem& item) {
    auto values = itemValues(item);
    // With the id in front, the 19 values become the 20 that the column list below names, in its
    // order.
    values.insert(values.begin(), item.id);
    connection.execute(
        "INSERT INTO item (id, contentType, text, preview, imageFile, thumbFile, imageWidth, imageHeight, "
        "ocrText, "
        "source, sourceBundleID, sourceAppName, originalFileName, createdAt, lastUsedAt, useCount, isPinned, "
        "contentHash, folderID, byteSize) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)",
        values);
}

void insertRecord(const Connection& connection, const Folder& folder) {
    connection.execute("INSERT INTO folder (id, name, sortIndex, createdAt) VALUES (?, ?, ?, ?)",
                       {folder.id, folder.name, folder.sortIndex, folder.createdAt});
}

void insertRecord(const Connection& connection, const SavedItem& item) {
    auto values = savedItemValues(item);
    // Seven values and the id in front match the eight placeholders.
    values.insert(values.begin(), item.id);
    connection.execute(
        "INSERT INTO saved_item (id, kind, title, value, username, createdAt, lastUsedAt, useCount) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        values);
}

void updateRecord(const Connection& connection, const ClipboardItem& item) {
    // The 19 field values fill the SET list in order, and runUpdate adds the id as the twentieth
    // argument.
    runUpdate(connection,
              "UPDATE item SET contentType = ?, text = ?, preview = ?, imageFile = ?, thumbFile = ?, "
              "imageWidth = ?, "
              "imageHeight = ?, ocrText = ?, source = ?, sourceBundleID = ?, sourceAppName = ?, "
              "originalFileName = ?, "
              "createdAt = ?, lastUsedAt = ?, useCount = ?, isPinned = ?, contentHash = ?, folderID = ?, "
              "byteSize = ? "
              "WHERE id = ?",
              itemValues(item), item.id, ClipboardItem::databaseTableName);
}

void updateRecord(const Connection& connection, const SavedItem& item) {
    runUpdate(
        connection,
        "UPDATE saved_item SET kind = ?, title = ?, value = ?, username = ?, createdAt = ?, lastUsedAt = ?, "
        "useCount = ? WHERE id = ?",
        savedItemValues(item), item.id, SavedItem::databaseTableName);
}

}  // namespace marrowdeck
