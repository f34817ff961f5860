#include "MarrowdeckCore/History/HistorySalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/Database/Row.h"
#include "MarrowdeckCore/Database/Statement.h"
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

fs::path freeAsideName(const fs::path& file) {
    for (int n = 1;; ++n) {
        const fs::path candidate = withSuffix(file, n == 1 ? ".damaged" : ".damaged-" + std::to_string(n));
        if (!taken(candidate)) return candidate;
    }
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

std::string uriPath(const fs::path& path) {
    std::string escaped;
    for (const char c : path.string()) {
        switch (c) {
            case '%':
                escaped += "%25";
                break;
            case '?':
                escaped += "%3f";
                break;
            case '#':
                escaped += "%23";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The kept file, read-only. With its log when SQLite can read it so, else
// the file alone.
sqlite3* openKept(const fs::path& kept) {
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + uriPath(kept) + mode;
        // A file shorter than its header says is refused whole unless the
        // schema may be "written" (on this read-only connection, nothing
        // is): then the pages it still has are read.
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK)
            return db;
        sqlite3_close_v2(db);
    }
    return nullptr;
}

struct Prepared {
    sqlite3_stmt* statement = nullptr;
    Prepared(sqlite3* db, const std::string& sql) {
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    }
    ~Prepared() { sqlite3_finalize(statement); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    explicit operator bool() const { return statement != nullptr; }
};

// Names read from the damaged file go into statements only when they are
// plain identifiers.
bool plainName(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

std::vector<std::string> columnsOf(sqlite3* db, const std::string& table) {
    std::vector<std::string> columns;
    Prepared info(db, "PRAGMA table_info(\"" + table + "\")");
    if (!info) return columns;
    while (sqlite3_step(info.statement) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.statement, 1));
        if (name && plainName(name)) columns.emplace_back(name);
    }
    return columns;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
    return text;
}

class TableCopy {
public:
    TableCopy(sqlite3* from, sqlite3* to, std::string table, const std::set<std::string>* folders)
        : from_(from), table_(std::move(table)), folders_(folders) {
        const auto wanted = columnsOf(to, table_);
        const auto present = columnsOf(from, table_);
        for (const auto& column : wanted)
            if (std::find(present.begin(), present.end(), column) != present.end())
                columns_.push_back(column);
        if (columns_.empty()) return;
        std::string places;
        for (size_t i = 0; i < columns_.size(); ++i) places += i == 0 ? "?" : ", ?";
        insert_.emplace(to, "INSERT OR IGNORE INTO \"" + table_ + "\" (" + joined(columns_) + ") VALUES (" +
                                places + ")");
        if (!*insert_)
            throw DatabaseError(sqlite3_extended_errcode(to),
                                "couldn't prepare the copy of " + table_ + ": " + sqlite3_errmsg(to));
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i] == "id") idColumn_ = int(i);
            if (columns_[i] == "folderID") folderColumn_ = int(i);
        }
    }

    // Every row reachable in rowid order, stepping past damaged pages; then
    // the rows that an index still names but the walk could not reach.
    void run() {
        if (!insert_) return;
        walkTable();
        for (const std::string& index : indexes()) reachThrough(index);
    }

    std::int64_t copied() const { return copied_; }
    const std::set<std::string>& ids() const { return ids_; }

private:
    void walkTable() {
        const std::string select =
            "SELECT rowid, " + joined(columns_) + " FROM \"" + table_ + "\" WHERE rowid > ? ORDER BY rowid";
        std::int64_t after = std::numeric_limits<std::int64_t>::min();
        while (true) {
            Prepared rows(from_, select);
            if (!rows) return;
            sqlite3_bind_int64(rows.statement, 1, after);
            const std::int64_t roundStart = after;
            int code;
            while ((code = sqlite3_step(rows.statement)) == SQLITE_ROW) {
                const std::int64_t rowid = sqlite3_column_int64(rows.statement, 0);
                // A damaged tree can lead back to rows already passed, round
                // and round: that is damage too, to be stepped over.
                if (rowid <= after) {
                    code = SQLITE_CORRUPT;
                    break;
                }
                after = rowid;
                take(rows.statement, 1, after);
            }
            if (code == SQLITE_DONE) return;
            if (after == roundStart) {
                if (after == std::numeric_limits<std::int64_t>::max()) return;
                ++after;
            }
            const std::optional<std::int64_t> next = nextReachable(after);
            if (!next) return;
            after = *next - 1;
        }
    }

    // The first rowid past `after` that a seek can reach, looking further
    // each time a seek lands on damage.
    std::optional<std::int64_t> nextReachable(std::int64_t after) const {
        Prepared probe(from_, "SELECT rowid FROM \"" + table_ + "\" WHERE rowid > ? ORDER BY rowid LIMIT 1");
        if (!probe) return std::nullopt;
        for (std::int64_t skip = 0; skip < (std::int64_t(1) << 52); skip = skip == 0 ? 1 : skip * 2) {
            if (after > std::numeric_limits<std::int64_t>::max() - skip) return std::nullopt;
            sqlite3_reset(probe.statement);
            sqlite3_bind_int64(probe.statement, 1, after + skip);
            const int code = sqlite3_step(probe.statement);
            // A seek that leads back (a damaged tree) counts as landing on damage.
            if (code == SQLITE_ROW && sqlite3_column_int64(probe.statement, 0) > after + skip)
                return sqlite3_column_int64(probe.statement, 0);
            if (code == SQLITE_ROW) continue;
            if (code == SQLITE_DONE) return std::nullopt;
        }
        return std::nullopt;
    }

    std::vector<std::string> indexes() const {
        std::vector<std::string> names;
        Prepared list(from_, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?");
        if (!list) return names;
        sqlite3_bind_text(list.statement, 1, table_.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(list.statement) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.statement, 0));
            if (name && plainName(name)) names.emplace_back(name);
        }
        return names;
    }

    void reachThrough(const std::string& index) {
        std::string first;
        {
            Prepared info(from_, "PRAGMA index_info(\"" + index + "\")");
            if (!info || sqlite3_step(info.statement) != SQLITE_ROW) return;
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.statement, 2));
            if (!name || !plainName(name)) return;
            first = name;
        }
        std::vector<std::int64_t> missed;
        {
            Prepared rowids(from_, "SELECT rowid FROM \"" + table_ + "\" INDEXED BY \"" + index +
                                       "\" ORDER BY \"" + first + "\"");
            if (!rowids) return;
            // An index lists each row once; a rowid met again means the
            // walk goes round a damaged tree, and stops there.
            std::set<std::int64_t> listed;
            while (sqlite3_step(rowids.statement) == SQLITE_ROW) {
                const std::int64_t rowid = sqlite3_column_int64(rowids.statement, 0);
                if (!listed.insert(rowid).second) break;
                if (!seen_.count(rowid)) missed.push_back(rowid);
            }
        }
        Prepared row(from_, "SELECT " + joined(columns_) + " FROM \"" + table_ + "\" WHERE rowid = ?");
        if (!row) return;
        for (const std::int64_t rowid : missed) {
            if (seen_.count(rowid)) continue;
            sqlite3_reset(row.statement);
            sqlite3_bind_int64(row.statement, 1, rowid);
            if (sqlite3_step(row.statement) == SQLITE_ROW) take(row.statement, 0, rowid);
        }
    }

    void take(sqlite3_stmt* row, int firstColumn, std::int64_t rowid) {
        seen_.insert(rowid);
        sqlite3_stmt* insert = insert_->statement;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        for (int i = 0; i < int(columns_.size()); ++i) {
            const int column = firstColumn + i;
            const bool lostFolder =
                i == folderColumn_ && folders_ && sqlite3_column_type(row, column) != SQLITE_NULL &&
                !folders_->count(reinterpret_cast<const char*>(sqlite3_column_text(row, column)));
            if (lostFolder)
                sqlite3_bind_null(insert, i + 1);
            else
                sqlite3_bind_value(insert, i + 1, sqlite3_column_value(row, column));
        }
        // A row that breaks the new file's rules is left out; any other
        // failure is the new file's and stops the repair.
        const int code = sqlite3_step(insert);
        if (code != SQLITE_DONE) {
            const int kind = code & 0xFF;
            if (kind == SQLITE_CONSTRAINT || kind == SQLITE_MISMATCH || kind == SQLITE_TOOBIG) return;
            sqlite3* to = sqlite3_db_handle(insert);
            throw DatabaseError(
                sqlite3_extended_errcode(to),
                std::string("couldn't copy a row into the new history: ") + sqlite3_errmsg(to));
        }
        if (sqlite3_changes(sqlite3_db_handle(insert)) == 0) return;
        ++copied_;
        if (idColumn_ >= 0) {
            const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(row, firstColumn + idColumn_));
            if (id) ids_.insert(id);
        }
    }

    sqlite3* from_;
    std::string table_;
    const std::set<std::string>* folders_;
    std::vector<std::string> columns_;
    std::optional<Prepared> insert_;
    int idColumn_ = -1;
    int folderColumn_ = -1;
    std::set<std::int64_t> seen_;
    std::set<std::string> ids_;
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

// A new history's rows from the damaged file, read-only, into `into`,
// which it creates; then the new file is checked. Closing it copies its log
// into it; a log left beside it moves with it.
void buildFrom(const fs::path& damaged, const fs::path& into, SalvageResult& result) {
    HistoryDatabase fresh(into);
    sqlite3* kept = openKept(damaged);
    if (kept) {
        try {
            fresh.writer().write([&](const Connection& connection) {
                TableCopy folders(kept, connection.handle(), "folder", nullptr);
                folders.run();
                TableCopy saved(kept, connection.handle(), "saved_item", nullptr);
                saved.run();
                TableCopy items(kept, connection.handle(), "item", &folders.ids());
                items.run();
                // Items whose folder is left out here lose it (ON DELETE SET NULL).
                result.folders = folders.copied() - dropUnreadable(connection, "folder", readFolder);
                result.savedItems = saved.copied() - dropUnreadable(connection, "saved_item", readSavedItem);
                result.items = items.copied() - dropUnreadable(connection, "item", readClipboardItem);
            });
        } catch (...) {
            sqlite3_close_v2(kept);
            throw;
        }
        sqlite3_close_v2(kept);
    }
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

}  // namespace marrowdeck
