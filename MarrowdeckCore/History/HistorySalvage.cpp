#include "MarrowdeckCore/History/HistorySalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/Database/Row.h"
#include "MarrowdeckCore/Database/Statement.h"
#include "MarrowdeckCore/History/DamagedHistoryFile.h"
#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/RecordCoding.h"

namespace marrowdeck {

namespace {

namespace fs = std::filesystem;

const char* const companionSuffixes[] = {"-wal", "-shm"};

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    return fs::path(file.string() + suffix);
}

bool taken(const fs::path& candidate) {
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(candidate, ignored))) return true;
    for (const char* suffix : companionSuffixes)
        if (fs::exists(fs::symlink_status(withSuffix(candidate, suffix), ignored))) return true;
    return false;
}

const std::string asideSuffix = ".damaged";

fs::path freeAsideName(const fs::path& file) {
    for (int n = 1;; ++n) {
        const fs::path candidate =
            withSuffix(file, n == 1 ? asideSuffix : asideSuffix + "-" + std::to_string(n));
        if (!taken(candidate)) return candidate;
    }
}

bool isAsideName(const std::string& name, const fs::path& file) {
    const std::string first = file.filename().string() + asideSuffix;
    if (name == first) return true;
    if (!name.starts_with(first + "-") || name.size() == first.size() + 1) return false;
    return std::all_of(name.begin() + std::ptrdiff_t(first.size()) + 1, name.end(),
                       [](unsigned char c) { return std::isdigit(c); });
}

// Renames the log and index before the file, so a new file at the old name
// never finds a log of the old one; undoes what it did when a rename fails.
void moveAside(const fs::path& file, const fs::path& aside) {
    std::vector<std::pair<fs::path, fs::path>> moved;
    try {
        for (const char* suffix : companionSuffixes) {
            const fs::path from = withSuffix(file, suffix);
            std::error_code missing;
            if (!fs::exists(fs::symlink_status(from, missing))) continue;
            fs::rename(from, withSuffix(aside, suffix));
            moved.emplace_back(from, withSuffix(aside, suffix));
        }
        fs::rename(file, aside);
    } catch (...) {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            std::error_code ignored;  // the first failure is the one reported
            fs::rename(it->second, it->first, ignored);
        }
        throw;
    }
}

// Inserts the rows read from the damaged file under their own rowids, so
// that the new history keeps their order. A row that breaks the new file's
// rules (a second copy of an id or of content, a value it refuses) is left
// out; any other failure is the new file's and stops the repair.
class RowInsert {
public:
    RowInsert(sqlite3* to, DamagedHistoryFile::Table table) : to_(to), table_(table) {}
    ~RowInsert() {
        for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
    }
    RowInsert(const RowInsert&) = delete;
    RowInsert& operator=(const RowInsert&) = delete;

    void insert(const StoredRow& row) {
        sqlite3_stmt* insert = statementFor(row.values.size());
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        sqlite3_bind_int64(insert, 1, row.rowid);
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            const StoredValue& value = row.values[i];
            const int place = int(i) + 2;
            switch (value.kind) {
                case StoredValue::Kind::null:
                    break;
                case StoredValue::Kind::integer:
                    sqlite3_bind_int64(insert, place, value.integer);
                    break;
                case StoredValue::Kind::real:
                    sqlite3_bind_double(insert, place, value.real);
                    break;
                case StoredValue::Kind::text:
                    sqlite3_bind_text64(insert, place, value.bytes.data(), value.bytes.size(),
                                        SQLITE_TRANSIENT, SQLITE_UTF8);
                    break;
                case StoredValue::Kind::blob:
                    sqlite3_bind_blob64(insert, place, value.bytes.data(), value.bytes.size(),
                                        SQLITE_TRANSIENT);
                    break;
            }
        }
        const int code = sqlite3_step(insert);
        if (code != SQLITE_DONE) {
            const int kind = code & 0xFF;
            if (kind == SQLITE_CONSTRAINT || kind == SQLITE_MISMATCH || kind == SQLITE_TOOBIG) return;
            throw DatabaseError(
                sqlite3_extended_errcode(to_),
                std::string("couldn't copy a row into the new history: ") + sqlite3_errmsg(to_));
        }
        if (sqlite3_changes(to_) > 0) ++copied_;
    }

    std::int64_t copied() const { return copied_; }

private:
    // One statement for each number of values: rows written before a column
    // was added lack it, and take its default.
    sqlite3_stmt* statementFor(std::size_t values) {
        if (statements_.size() <= values) statements_.resize(values + 1, nullptr);
        sqlite3_stmt*& statement = statements_[values];
        if (statement) return statement;
        const auto& columns = DamagedHistoryFile::columnsOf(table_);
        std::string names = "rowid";
        std::string places = "?";
        for (std::size_t i = 0; i < values; ++i) {
            names += ", \"" + columns[i].name + "\"";
            places += ", ?";
        }
        const std::string& table = DamagedHistoryFile::nameOf(table_);
        const std::string sql =
            "INSERT OR IGNORE INTO \"" + table + "\" (" + names + ") VALUES (" + places + ")";
        if (sqlite3_prepare_v2(to_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw DatabaseError(sqlite3_extended_errcode(to_),
                                "couldn't prepare the copy of " + table + ": " + sqlite3_errmsg(to_));
        return statement;
    }

    sqlite3* to_;
    DamagedHistoryFile::Table table_;
    std::vector<sqlite3_stmt*> statements_;
    std::int64_t copied_ = 0;
};

// Bytes damaged inside a row, rather than over a page's structure, can
// still meet the schema's rules yet not the history's own reading of the
// row: such rows are left out too. Returns how many.
template <typename Read>
std::int64_t dropUnreadable(const Connection& connection, const std::string& table, Read read) {
    std::vector<std::int64_t> unreadable;
    {
        Statement rows = connection.prepare("SELECT rowid, * FROM \"" + table + "\"");
        while (rows.step()) {
            try {
                read(Row(rows));
            } catch (const DecodingError&) {
                unreadable.push_back(rows.int64(0));
            }
        }
    }
    for (const std::int64_t rowid : unreadable)
        connection.execute("DELETE FROM \"" + table + "\" WHERE rowid = ?", {rowid});
    return std::int64_t(unreadable.size());
}

// A new history's rows from the damaged file, read from its pages, into
// `into`, which it creates; then the new file is checked. Closing it copies
// its log into it; a log left beside it moves with it.
void buildFrom(const fs::path& damaged, const fs::path& into, SalvageResult& result) {
    HistoryDatabase fresh(into);
    DamagedHistoryFile kept(damaged);
    fresh.writer().write([&](const Connection& connection) {
        // An item may come before its folder; one whose folder is not found
        // by the end loses it.
        connection.execute("PRAGMA defer_foreign_keys = ON");
        using Table = DamagedHistoryFile::Table;
        RowInsert folders(connection.handle(), Table::folder);
        RowInsert saved(connection.handle(), Table::savedItem);
        RowInsert items(connection.handle(), Table::item);
        std::int64_t itemsRead = 0;
        kept.readRows([&](Table table, const StoredRow& row) {
            if (table == Table::item) ++itemsRead;
            (table == Table::folder ? folders : table == Table::savedItem ? saved : items).insert(row);
        });
        connection.execute(
            "UPDATE item SET folderID = NULL WHERE folderID IS NOT NULL AND folderID NOT IN (SELECT id FROM "
            "folder)");
        result.folders = folders.copied() - dropUnreadable(connection, "folder", readFolder);
        result.savedItems = saved.copied() - dropUnreadable(connection, "saved_item", readSavedItem);
        result.items = items.copied() - dropUnreadable(connection, "item", readClipboardItem);
        const bool treeWhole = kept.readWhole(Table::item);
        result.itemsInDamagedFile = treeWhole ? std::optional(itemsRead) : kept.indexedRows(Table::item);
        result.everyItemCarried =
            result.itemsInDamagedFile.has_value() && result.items >= *result.itemsInDamagedFile;
    });
    const std::string check = fresh.writer().read([](const Connection& connection) {
        auto statement = connection.prepare("PRAGMA integrity_check");
        return statement.step() ? statement.text(0) : std::string();
    });
    if (check != "ok")
        throw DatabaseError(SQLITE_CORRUPT,
                            "the new history failed its check (" + check + ") at path: " + into.string());
}

void removeWithCompanions(const fs::path& file) {
    for (const char* suffix : companionSuffixes) fs::remove(withSuffix(file, suffix));
    fs::remove(file);
}

}  // namespace

SalvageResult salvageHistory(const std::filesystem::path& file) {
    SalvageResult result;
    std::error_code missing;
    if (!fs::exists(fs::symlink_status(file, missing))) {
        HistoryDatabase fresh(file);
        return result;
    }
    // The new history is made in full beside the damaged file and takes its
    // name only once it is complete and checked: a repair that stops half
    // way leaves the damaged file where it was, and no history that lacks
    // what could have been carried.
    const fs::path building = withSuffix(file, ".repairing");
    removeWithCompanions(building);  // what an earlier repair that stopped left
    try {
        buildFrom(file, building, result);
        result.keptAs = freeAsideName(file);
        moveAside(file, result.keptAs);
        try {
            moveAside(building, file);
        } catch (const std::exception& placing) {
            try {
                moveAside(result.keptAs, file);
            } catch (const std::exception& back) {
                throw std::runtime_error(std::string(placing.what()) + "; the damaged file is kept as " +
                                         result.keptAs.string() + " (" + back.what() + ")");
            }
            throw;
        }
    } catch (...) {
        // The half-made new history goes; should that fail, the next repair
        // removes it first. The error reported is the one that stopped this.
        std::error_code ignored;
        for (const char* suffix : companionSuffixes) fs::remove(withSuffix(building, suffix), ignored);
        fs::remove(building, ignored);
        throw;
    }
    return result;
}

std::optional<std::vector<std::filesystem::path>> keptAsideHistories(const std::filesystem::path& file) {
    std::vector<fs::path> kept;
    std::error_code error;
    fs::directory_iterator entries(file.parent_path().empty() ? fs::path(".") : file.parent_path(), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error))
        if (isAsideName(entries->path().filename().string(), file)) kept.push_back(entries->path());
    if (error) return std::nullopt;
    std::sort(kept.begin(), kept.end());
    return kept;
}

std::optional<std::set<std::string>> imageFilesOfKeptHistories(const std::filesystem::path& file) {
    const auto kept = keptAsideHistories(file);
    if (!kept) return std::nullopt;
    std::set<std::string> names;
    for (const fs::path& history : *kept) {
        try {
            DamagedHistoryFile pages(history);
            if (!pages.addImageFiles(names)) return std::nullopt;
        } catch (const std::system_error&) {
            // A file that cannot be opened names what it names: not known.
            return std::nullopt;
        }
    }
    return names;
}

}  // namespace marrowdeck
