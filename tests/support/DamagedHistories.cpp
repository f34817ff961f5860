#include "DamagedHistories.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>

#include "CoreTestSupport.h"
#include "MarrowdeckCore/History/HistoryDatabase.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

std::size_t pageSizeOf(const std::string& bytes) {
    const std::size_t size = std::size_t(std::uint8_t(bytes[16])) << 8 | std::uint8_t(bytes[17]);
    return size == 1 ? 65536 : size;
}

// Runs `use` on a read-only connection to a copy of the file; false when
// SQLite would not read it (with a writable schema, as a file shorter than
// its header says is otherwise refused whole; nothing is written).
bool withCopy(const fs::path& file, const std::function<bool(sqlite3*)>& use) {
    TempDir dir;
    const fs::path copy = dir.path() / "copy.sqlite";
    fs::copy_file(file, copy);
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + copy.string() + mode;
        const bool used =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr) == SQLITE_OK &&
            use(db);
        sqlite3_close_v2(db);
        if (used) return true;
    }
    return false;
}

// Each row of a statement, to `row`; false when it does not prepare.
bool eachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
    return true;
}

std::string textOf(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

// Where each item of an intact history lies: the table leaf that holds it
// and its overflow pages, read from SQLite's page statistics, which list
// the table's pages in tree order (leaves in rowid order, each followed by
// the overflow pages of its cells, "<leaf path><cell>+<n>" in hex).
std::map<std::string, std::vector<std::uint32_t>> itemPages(const fs::path& intact) {
    std::map<std::string, std::vector<std::uint32_t>> pages;
    const bool read = withCopy(intact, [&](sqlite3* db) {
        std::vector<std::string> ids;
        eachRow(db, "SELECT id FROM item ORDER BY rowid",
                [&](sqlite3_stmt* row) { ids.push_back(textOf(row, 0)); });
        std::size_t next = 0;
        std::vector<std::string> onLeaf;
        return eachRow(db, "SELECT path, pageno, pagetype, ncell FROM dbstat WHERE name = 'item'",
                       [&](sqlite3_stmt* row) {
                           const std::string path = textOf(row, 0);
                           const auto page = std::uint32_t(sqlite3_column_int64(row, 1));
                           const std::string type = textOf(row, 2);
                           if (type == "leaf") {
                               onLeaf.clear();
                               for (int i = 0; i < sqlite3_column_int(row, 3) && next < ids.size(); ++i) {
                                   onLeaf.push_back(ids[next++]);
                                   pages[onLeaf.back()].push_back(page);
                               }
                           } else if (type == "overflow") {
                               const std::string cell = path.substr(path.rfind('/') + 1);
                               const auto index = std::size_t(std::strtoul(cell.c_str(), nullptr, 16));
                               if (index < onLeaf.size()) pages[onLeaf[index]].push_back(page);
                           }
                       });
    });
    if (!read) pages.clear();
    return pages;
}

void overwrite(const fs::path& file, std::size_t from, std::size_t count, bool random) {
    std::string bytes = bytesOf(file);
    std::mt19937 noise(7);
    for (std::size_t i = from; i < from + count && i < bytes.size(); ++i)
        bytes[i] = random ? char(noise()) : '\0';
    writeBytes(file, bytes);
}

// The start of the table leaf holding items nearest the middle of the
// file: where damage in the middle costs rows.
std::size_t middleItemPage(const fs::path& file) {
    const std::size_t pageSize = pageSizeOf(bytesOf(file));
    const std::size_t middle = fs::file_size(file) / pageSize / 2;
    std::size_t nearest = middle;
    std::size_t distance = SIZE_MAX;
    for (const auto& [id, pages] : itemPages(file)) {
        const std::size_t page = pages.front() - 1;
        const std::size_t away = page > middle ? page - middle : middle - page;
        if (away < distance) {
            distance = away;
            nearest = page;
        }
    }
    return nearest * pageSize;
}

void cutInHalf(const fs::path& file) { writeBytes(file, bytesOf(file).substr(0, fs::file_size(file) / 2)); }
void overwriteSignature(const fs::path& file) { overwrite(file, 0, 16, true); }
void damageFirstPage(const fs::path& file) { overwrite(file, 100, pageSizeOf(bytesOf(file)) - 100, true); }
void overwriteMiddle(const fs::path& file) { overwrite(file, middleItemPage(file), 8 * 1024, true); }
void zeroMiddlePages(const fs::path& file) {
    overwrite(file, middleItemPage(file), 2 * pageSizeOf(bytesOf(file)), false);
}

}  // namespace

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

const std::vector<HistoryDamage>& historyDamages() {
    static const std::vector<HistoryDamage> damages{
        {"cut to half its length", cutInHalf, true},
        {"its signature overwritten", overwriteSignature, true},
        {"its first page damaged after the header", damageFirstPage, true},
        {"8 KB of random bytes over item pages in the middle", overwriteMiddle, false},
        {"two item pages in the middle zeroed", zeroMiddlePages, false},
    };
    return damages;
}

std::set<std::string> itemIdsFoundByLookup(const fs::path& file, std::int64_t lastRowid) {
    std::set<std::string> ids;
    withCopy(file, [&](sqlite3* db) {
        sqlite3_stmt* row = nullptr;
        // The whole row: a row whose overflow pages are lost still gives its
        // first columns, but is no longer the row.
        if (sqlite3_prepare_v2(db, "SELECT * FROM item WHERE rowid = ?", -1, &row, nullptr) != SQLITE_OK)
            return false;
        for (std::int64_t rowid = 1; rowid <= lastRowid; ++rowid) {
            sqlite3_reset(row);
            sqlite3_bind_int64(row, 1, rowid);
            if (sqlite3_step(row) == SQLITE_ROW) ids.insert(textOf(row, 0));
        }
        sqlite3_finalize(row);
        return true;
    });
    return ids;
}

std::set<std::string> itemIdsOnIntactPages(const fs::path& damaged, const fs::path& original) {
    const std::string before = bytesOf(original);
    const std::string after = bytesOf(damaged);
    const std::size_t pageSize = pageSizeOf(before);
    const auto intact = [&](std::uint32_t page) {
        const std::size_t at = std::size_t(page - 1) * pageSize;
        return at + pageSize <= after.size() && before.compare(at, pageSize, after, at, pageSize) == 0;
    };
    std::set<std::string> ids;
    for (const auto& [id, pages] : itemPages(original))
        if (std::all_of(pages.begin(), pages.end(), intact)) ids.insert(id);
    return ids;
}

std::set<std::string> itemIdsIn(const marrowdeck::HistoryDatabase& database) {
    return database.writer().read([](const marrowdeck::Connection& c) {
        std::set<std::string> ids;
        auto rows = c.prepare("SELECT id FROM item");
        while (rows.step()) ids.insert(rows.text(0));
        return ids;
    });
}

}  // namespace testsupport
