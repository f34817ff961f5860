#include "MarrowdeckCore/History/RecordCoding.h"

#include "MarrowdeckCore/Database/DatabaseError.h"

namespace marrowdeck {

namespace {

template <typename Enum, typename Parse>
Enum readEnum(const Row& row, std::string_view column, Parse parse) {
    const auto raw = row.text(column);
    const auto value = parse(raw);
    if (!value) throw DecodingError("Invalid value in column " + std::string(column));
    return *value;
}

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
    return {std::string(rawValue(item.kind)), item.title,      item.value,     item.username,
            item.createdAt,                   item.lastUsedAt, item.useCount};
}

void runUpdate(const Connection& connection, std::string_view sql, DatabaseArguments values, const std::string& id,
               std::string_view table) {
    values.emplace_back(id);
    connection.execute(sql, values);
    if (connection.changes() == 0) throw RecordNotFoundError(std::string(table), id);
}

}  // namespace

ClipboardItem readClipboardItem(const Row& row) {
    ClipboardItem item;
    item.id = row.text("id");
    item.contentType = readEnum<ContentType>(row, "contentType", contentTypeFromRawValue);
    item.text = row.optionalText("text");
    item.preview = row.text("preview");
    item.imageFile = row.optionalText("imageFile");
    item.thumbFile = row.optionalText("thumbFile");
    item.imageWidth = row.optionalInteger("imageWidth");
    item.imageHeight = row.optionalInteger("imageHeight");
    item.ocrText = row.optionalText("ocrText");
    item.source = readEnum<ItemSource>(row, "source", itemSourceFromRawValue);
    item.sourceBundleID = row.optionalText("sourceBundleID");
    item.sourceAppName = row.optionalText("sourceAppName");
    item.originalFileName = row.optionalText("originalFileName");
    item.createdAt = row.date("createdAt");
    item.lastUsedAt = row.date("lastUsedAt");
    item.useCount = row.integer("useCount");
    item.isPinned = row.boolean("isPinned");
    item.contentHash = row.text("contentHash");
    item.folderID = row.optionalText("folderID");
    item.byteSize = row.integer("byteSize");
    return item;
}

Folder readFolder(const Row& row) {
    return Folder{row.text("id"), row.text("name"), row.integer("sortIndex"), row.date("createdAt")};
}

SavedItem readSavedItem(const Row& row) {
    // Fields are set directly: a stored row is taken as it is, not normalised
    // again.
    SavedItem item;
    item.id = row.text("id");
    item.kind = readEnum<SavedKind>(row, "kind", savedKindFromRawValue);
    item.title = row.text("title");
    item.value = row.optionalText("value");
    item.username = row.optionalText("username");
    item.createdAt = row.date("createdAt");
    item.lastUsedAt = row.optionalDate("lastUsedAt");
    item.useCount = row.integer("useCount");
    return item;
}

void insertRecord(const Connection& connection, const ClipboardItem& item) {
    auto values = itemValues(item);
    values.insert(values.begin(), item.id);
    connection.execute(
        "INSERT INTO item (id, contentType, text, preview, imageFile, thumbFile, imageWidth, imageHeight, ocrText, "
        "source, sourceBundleID, sourceAppName, originalFileName, createdAt, lastUsedAt, useCount, isPinned, "
        "contentHash, folderID, byteSize) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        values);
}

void insertRecord(const Connection& connection, const Folder& folder) {
    connection.execute("INSERT INTO folder (id, name, sortIndex, createdAt) VALUES (?, ?, ?, ?)",
                       {folder.id, folder.name, folder.sortIndex, folder.createdAt});
}

void insertRecord(const Connection& connection, const SavedItem& item) {
    auto values = savedItemValues(item);
    values.insert(values.begin(), item.id);
    connection.execute(
        "INSERT INTO saved_item (id, kind, title, value, username, createdAt, lastUsedAt, useCount) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        values);
}

void updateRecord(const Connection& connection, const ClipboardItem& item) {
    runUpdate(connection,
              "UPDATE item SET contentType = ?, text = ?, preview = ?, imageFile = ?, thumbFile = ?, imageWidth = ?, "
              "imageHeight = ?, ocrText = ?, source = ?, sourceBundleID = ?, sourceAppName = ?, originalFileName = ?, "
              "createdAt = ?, lastUsedAt = ?, useCount = ?, isPinned = ?, contentHash = ?, folderID = ?, byteSize = ? "
              "WHERE id = ?",
              itemValues(item), item.id, ClipboardItem::databaseTableName);
}

void updateRecord(const Connection& connection, const SavedItem& item) {
    runUpdate(connection,
              "UPDATE saved_item SET kind = ?, title = ?, value = ?, username = ?, createdAt = ?, lastUsedAt = ?, "
              "useCount = ? WHERE id = ?",
              savedItemValues(item), item.id, SavedItem::databaseTableName);
}

}  // namespace marrowdeck
