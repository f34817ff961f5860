#pragma once
// Records to and from rows of their tables, column by field name. Rows may
// carry more columns than the record (such as item.copyCount), which reading
// ignores and writing never touches.
#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/Database/Row.h"
#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/Folder.h"
#include "MarrowdeckCore/History/SavedItem.h"

namespace marrowdeck {

ClipboardItem readClipboardItem(const Row& row);
// The columns of table "item" as "item.id, item.contentType, …", in the
// order readClipboardItem reads the fields: a statement that selects them
// from `first` on is read by position (readClipboardItemInOrder), which the
// palette's search does for every row of every typed key. This is the one
// list of them; a test holds it to the reader's order and to the table.
const std::string& itemColumns();
ClipboardItem readClipboardItemInOrder(const Statement& statement, int first = 0);
Folder readFolder(const Row& row);
SavedItem readSavedItem(const Row& row);

// Inserts every field as a new row; a clash of a unique column is the
// database's constraint error.
void insertRecord(const Connection& connection, const ClipboardItem& item);
void insertRecord(const Connection& connection, const Folder& folder);
void insertRecord(const Connection& connection, const SavedItem& item);

// Writes every field but the id to the row with the record's id; throws
// RecordNotFoundError when no row has it.
void updateRecord(const Connection& connection, const ClipboardItem& item);
void updateRecord(const Connection& connection, const SavedItem& item);

// Runs a query and reads each row with `read`. The statement is prepared
// once per connection and text and kept (the palette runs the same few
// texts on every typed key); `read` must not run the same text itself.
template <typename Read>
auto readAll(const Connection& connection, std::string_view sql, const DatabaseArguments& arguments,
             Read read) {
    Statement& statement = connection.cached(sql);
    const Connection::ResetAfterUse reset(statement);
    statement.bind(arguments);
    std::vector<decltype(read(Row(statement)))> records;
    while (statement.step()) records.push_back(read(Row(statement)));
    return records;
}

// readAll for a statement that selects itemColumns() first.
std::vector<ClipboardItem> readItemsInOrder(const Connection& connection, std::string_view sql,
                                            const DatabaseArguments& arguments);

}  // namespace marrowdeck
