// Folders: create, rename, delete, reorder, and list them with item counts.
#include "MarrowdeckCore/Common/UUID.h"
#include "MarrowdeckCore/Common/Unicode.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/RecordCoding.h"

namespace marrowdeck {

Folder HistoryRepository::createFolder(const std::string& name) const {
    const auto createdAt = now();
    return pool().write([&](const Connection& connection) {
        Folder folder;
        folder.sortIndex = connection.integer("SELECT COALESCE(MAX(sortIndex), -1) + 1 FROM folder");
        folder.id = makeUUID();
        folder.name = std::string(unicode::trimWhitespace(name));
        folder.createdAt = createdAt;
        insertRecord(connection, folder);
        return folder;
    });
}

void HistoryRepository::renameFolder(const std::string& id, const std::string& name) const {
    const std::string trimmed(unicode::trimWhitespace(name));
    pool().write([&](const Connection& connection) {
        connection.execute("UPDATE folder SET name = ? WHERE id = ?", {trimmed, id});
    });
}

void HistoryRepository::deleteFolder(const std::string& id) const {
    pool().write(
        [&](const Connection& connection) { connection.execute("DELETE FROM folder WHERE id = ?", {id}); });
}

void HistoryRepository::reorderFolders(const std::vector<std::string>& ids) const {
    pool().write([&](const Connection& connection) {
        for (std::size_t position = 0; position < ids.size(); ++position) {
            connection.execute("UPDATE folder SET sortIndex = ? WHERE id = ?",
                               {static_cast<std::int64_t>(position), ids[position]});
        }
    });
}

std::vector<FolderSummary> HistoryRepository::folderSummaries() const {
    // Counting the folder column keeps the count inside the folder index;
    // counting any other column reads every filed row from the table (30 ms
    // in a history of a million items, on every keystroke in the palette).
    return pool().read([](const Connection& connection) {
        return readAll(connection,
                       "SELECT folder.*, COUNT(item.folderID) AS itemCount\n"
                       "FROM folder LEFT JOIN item ON item.folderID = folder.id\n"
                       "GROUP BY folder.id\n"
                       "ORDER BY folder.sortIndex, folder.createdAt",
                       {}, [](const Row& row) {
                           return FolderSummary{readFolder(row), row.integer("itemCount")};
                       });
    });
}

}  // namespace marrowdeck
