#pragma once
// A user folder that history items can be filed in: one row of table "folder".
#include <cstdint>
#include <string>
#include <string_view>

#include "MarrowdeckCore/Common/HashCombine.h"
#include "MarrowdeckCore/Database/DatabaseDate.h"

namespace marrowdeck {

struct Folder {
    static constexpr std::string_view databaseTableName = "folder";

    std::string id;
    std::string name;
    std::int64_t sortIndex = 0;
    Date createdAt;

    bool operator==(const Folder&) const = default;
};

// A folder with the number of items filed in it; built by a query, never
// stored.
struct FolderSummary {
    Folder folder;
    std::int64_t itemCount = 0;

    const std::string& id() const { return folder.id; }
    bool operator==(const FolderSummary&) const = default;
};

}  // namespace marrowdeck

template <>
struct std::hash<marrowdeck::Folder> {
    std::size_t operator()(const marrowdeck::Folder& f) const noexcept {
        return marrowdeck::hashFields(f.id, f.name, f.sortIndex, f.createdAt);
    }
};

template <>
struct std::hash<marrowdeck::FolderSummary> {
    std::size_t operator()(const marrowdeck::FolderSummary& s) const noexcept {
        return marrowdeck::hashFields(s.folder, s.itemCount);
    }
};
