#pragma once
// A history file read from its pages without SQLite (PageFile, TableReader),
// for a file SQLite refuses or reads only in part: its signature overwritten,
// its first page (the schema) damaged, pages lost or cut off. The program
// knows its own tables, so their rows are found without the file's schema:
// through the trees the file's schema still names, then on table leaves no
// tree reached, told apart by the shape of their records. Never writes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MarrowdeckCore/Database/PageFile.h"
#include "MarrowdeckCore/Database/TableReader.h"

namespace marrowdeck {

class DamagedHistoryFile {
public:
    // In the order a repair carries them: an item's folder is known by then.
    enum class Table { folder, savedItem, item };
    static constexpr std::array<Table, 3> tables{Table::folder, Table::savedItem, Table::item};

    struct Column {
        std::string name;
        std::string type;  // as declared
        bool notNull = false;
    };
    // The table's name and columns in this program's schema, in the order its
    // records hold them (columns added later are missing from older rows).
    static const std::string& nameOf(Table table);
    static const std::vector<Column>& columnsOf(Table table);

    // Throws std::system_error when the file cannot be opened for reading.
    explicit DamagedHistoryFile(const std::filesystem::path& file);

    using RowSink = std::function<void(Table, const StoredRow&)>;
    // Hands every row of the three tables that can be read to `sink`: first each table's tree, then (unless
    // every tree was whole) the table leaves no tree reached. True when every tree was whole.
    bool readRows(const RowSink& sink);

    // Whether readRows read the table's tree whole, every row of it fitting.
    bool readWhole(Table table) const { return whole_[std::size_t(table)]; }
    // How many rows the table held, as the file's own indexes of it count
    // them; none when no index of it (one that covers every row) could be
    // read whole, or when those that could disagree.
    std::optional<std::int64_t> indexedRows(Table table) const;

    // Adds to `names` the image and thumbnail files that the items name;
    // false (with `names` partly filled) unless every item was read.
    bool addImageFiles(std::set<std::string>& names);

private:
    // Rows of this table's shape: field count and stored types fit its columns.
    static bool fits(Table table, const StoredRow& row);
    bool readTree(Table table, const RowSink& sink);

    PageFile file_;
    TableReader reader_;
    std::array<std::uint32_t, 3> roots_{};
    std::array<std::vector<std::uint32_t>, 3> indexRoots_;
    std::array<bool, 3> whole_{};
};

}  // namespace marrowdeck
