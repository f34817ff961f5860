#pragma once
// Statements on table "item" that several repository operations share.
#include <optional>
#include <string>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/History/ClipboardItem.h"

namespace marrowdeck::itemqueries {

std::optional<ClipboardItem> findByHash(const Connection& connection, const std::string& contentHash);
std::optional<ClipboardItem> findByID(const Connection& connection, const std::string& id);

// The rows that a deletion removes, with the files the caller must delete.
struct DeletedRow {
    std::string id;
    std::optional<std::string> imageFile;
    std::optional<std::string> thumbFile;
};

// Runs "SELECT id, imageFile, thumbFile FROM item ..." given as `sql`.
std::vector<DeletedRow> selectDeletedRows(const Connection& connection, std::string_view sql,
                                          const DatabaseArguments& arguments = {});
// The rows with these ids, in the order read; unknown ids are ignored.
std::vector<DeletedRow> selectRowsByIDs(const Connection& connection, const std::vector<std::string>& ids);
// Deletes the rows with these ids (their full-text entries go with them).
void deleteByIDs(const Connection& connection, const std::vector<std::string>& ids);
// Each row's image file and then its thumbnail, absent ones left out.
std::vector<std::string> fileNames(const std::vector<DeletedRow>& rows);

}  // namespace marrowdeck::itemqueries
