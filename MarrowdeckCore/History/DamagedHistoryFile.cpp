#include "MarrowdeckCore/History/DamagedHistoryFile.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <utility>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/History/HistoryDatabase.h"

namespace marrowdeck {

namespace {

using Table = DamagedHistoryFile::Table;
using Column = DamagedHistoryFile::Column;
using Kind = StoredValue::Kind;

struct TableSchema {
    std::string name;
    // Columns of the table as it was first made: every row has them.
    std::size_t firstColumns;
    std::vector<Column> columns;
};

// This program's own schema, read from a new history in memory.
const std::array<TableSchema, 3>& schema() {
    static const std::array<TableSchema, 3> tables = [] {
        std::array<TableSchema, 3> made{TableSchema{"folder", 4, {}}, TableSchema{"saved_item", 8, {}},
                                        TableSchema{"item", 20, {}}};
        const HistoryDatabase database;
        database.writer().read([&](const Connection& connection) {
            for (TableSchema& table : made) {
                Statement columns = connection.prepare(
                    "SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid");
                columns.bind({table.name});
                while (columns.step())
                    table.columns.push_back({columns.text(0), columns.text(1), columns.int64(2) != 0});
            }
        });
        return made;
    }();
    return tables;
}

const TableSchema& schemaOf(Table table) { return schema()[std::size_t(table)]; }

// What a column of this declared type holds as this program writes it:
// dates as text, yes/no as integers.
bool holds(const Column& column, const StoredValue& value) {
    if (value.kind == Kind::null) return !column.notNull;
    if (column.type == "TEXT") return value.kind == Kind::text;
    if (column.type == "INTEGER" || column.type == "BOOLEAN") return value.kind == Kind::integer;
    return value.kind != Kind::blob;
}

// A row of the file's own schema (type, name, table, root page, text) of
// the given type that names one of the history's tables in `field` (the
// name for a table, the table for an index): that table and the root page.
std::optional<std::pair<Table, std::uint32_t>> schemaRoot(const StoredRow& row, const char* type,
                                                          std::size_t field) {
    const auto& v = row.values;
    if (v.size() != 5 || v[0].kind != Kind::text || v[0].bytes != type || v[field].kind != Kind::text ||
        v[3].kind != Kind::integer || v[3].integer <= 0 ||
        v[3].integer > std::int64_t(std::numeric_limits<std::uint32_t>::max()))
        return std::nullopt;
    for (const Table table : DamagedHistoryFile::tables)
        if (v[field].bytes == schemaOf(table).name) return std::pair(table, std::uint32_t(v[3].integer));
    return std::nullopt;
}

std::optional<std::pair<Table, std::uint32_t>> tableRoot(const StoredRow& row) {
    return schemaRoot(row, "table", 1);
}

// An index that holds an entry for each row of its table: not a partial
// one ("… WHERE …"). A UNIQUE column's own index has no text.
std::optional<std::pair<Table, std::uint32_t>> fullIndexRoot(const StoredRow& row) {
    if (row.values.size() == 5 && row.values[4].kind == Kind::text) {
        std::string sql = row.values[4].bytes;
        std::transform(sql.begin(), sql.end(), sql.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        if (sql.find("WHERE") != std::string::npos) return std::nullopt;
    }
    return schemaRoot(row, "index", 2);
}

}  // namespace

const std::string& DamagedHistoryFile::nameOf(Table table) { return schemaOf(table).name; }

const std::vector<Column>& DamagedHistoryFile::columnsOf(Table table) { return schemaOf(table).columns; }

bool DamagedHistoryFile::fits(Table table, const StoredRow& row) {
    const TableSchema& schema = schemaOf(table);
    if (row.values.size() < schema.firstColumns || row.values.size() > schema.columns.size()) return false;
    for (std::size_t i = 0; i < row.values.size(); ++i)
        if (!holds(schema.columns[i], row.values[i])) return false;
    return true;
}

// The schema's own tree starts on the first page, whatever the rest of that
// page holds.
DamagedHistoryFile::DamagedHistoryFile(const std::filesystem::path& file) : file_(file), reader_(file_) {
    reader_.walk(1, [this](const StoredRow& row) {
        if (const auto root = tableRoot(row)) roots_[std::size_t(root->first)] = root->second;
        if (const auto index = fullIndexRoot(row))
            indexRoots_[std::size_t(index->first)].push_back(index->second);
    });
}

std::optional<std::int64_t> DamagedHistoryFile::indexedRows(Table table) const {
    std::optional<std::uint64_t> rows;
    for (const std::uint32_t root : indexRoots_[std::size_t(table)]) {
        const std::optional<std::uint64_t> entries = reader_.countIndexEntries(root);
        if (!entries) continue;
        if (rows && *rows != *entries) return std::nullopt;
        rows = entries;
    }
    if (!rows) return std::nullopt;
    return std::int64_t(*rows);
}

bool DamagedHistoryFile::readTree(Table table, const RowSink& sink) {
    const std::uint32_t root = roots_[std::size_t(table)];
    bool fitting = true;
    const bool whole = root != 0 && reader_.walk(root, [&](const StoredRow& row) {
        if (fits(table, row))
            sink(table, row);
        else
            fitting = false;
    });
    return whole_[std::size_t(table)] = whole && fitting;
}

bool DamagedHistoryFile::readRows(const RowSink& sink) {
    bool whole = true;
    for (const Table table : tables) whole = readTree(table, sink) && whole;
    if (whole) return true;
    // Leaves of a table whose tree was whole are not its own: rows of
    // another table, or left over.
    reader_.readUnreached([&](const StoredRow& row) {
        for (const Table table : tables)
            if (!whole_[std::size_t(table)] && fits(table, row)) return sink(table, row);
    });
    return false;
}

bool DamagedHistoryFile::addImageFiles(std::set<std::string>& names) {
    const auto& columns = columnsOf(Table::item);
    std::vector<std::size_t> files;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == "imageFile" || columns[i].name == "thumbFile") files.push_back(i);
    return readTree(Table::item, [&](Table, const StoredRow& row) {
        for (const std::size_t i : files)
            if (i < row.values.size() && row.values[i].kind == Kind::text) names.insert(row.values[i].bytes);
    });
}

}  // namespace marrowdeck
