#include "MarrowdeckCore/History/SetApartPrune.h"

#include <algorithm>
#include <limits>

#include "MarrowdeckCore/Database/Statement.h"
#include "MarrowdeckCore/History/FileRebuild.h"

namespace marrowdeck::setapart {
namespace {

// What one drain step handles: rows of the old table read for their file
// names, or pages of the old full-text index dropped.
constexpr std::int64_t rowsPerStep = 5000;
constexpr std::int64_t fullTextPagesPerStep = 400;
// The full-text index keeps its own records under the rowids up to this one,
// its pages above.
constexpr std::int64_t lastFullTextRecord = 10;
// Present from setting apart until the pages it freed have been wiped.
constexpr const char* wipeDueMarker = "item_old_pages_unwiped";

bool exists(const Connection& connection, const char* name) {
    return connection.integer("SELECT count(*) FROM sqlite_master WHERE name = ?", {std::string(name)}) > 0;
}

std::vector<std::string> texts(const Connection& connection, const std::string& sql,
                               const DatabaseArguments& arguments = {}) {
    auto statement = connection.prepare(sql);
    statement.bind(arguments);
    std::vector<std::string> result;
    while (statement.step()) result.push_back(statement.text(0));
    return result;
}

std::string quoted(const std::string& name) {
    std::string result = "\"";
    for (const char c : name) {
        if (c == '"') result.push_back('"');
        result.push_back(c);
    }
    return result + "\"";
}

// The rows that stay, by rowid: every row after the boundary, and the pinned
// and filed rows before it, each through its own index.
void collectKept(const Connection& connection, const Boundary& boundary) {
    connection.execute("CREATE TEMP TABLE setapart_kept (keptRowid INTEGER PRIMARY KEY)");
    connection.execute(
        "INSERT INTO temp.setapart_kept SELECT rowid FROM item INDEXED BY item_on_lastUsedAt "
        "WHERE (lastUsedAt, rowid) > (?, ?)",
        {boundary.lastUsedAt, boundary.rowid});
    connection.execute(
        "INSERT OR IGNORE INTO temp.setapart_kept SELECT rowid FROM item INDEXED BY "
        "item_on_lastUsedAt_pinned "
        "WHERE isPinned = 1");
    connection.execute(
        "INSERT OR IGNORE INTO temp.setapart_kept SELECT rowid FROM item INDEXED BY item_on_folderID "
        "WHERE folderID IS NOT NULL");
}

// Frees pages without overwriting them first while it lives, then puts the
// connection's setting back, also when a statement fails.
class FastDelete {
public:
    explicit FastDelete(const Connection& connection)
        : connection_(connection), previous_(connection.integer("PRAGMA secure_delete")) {
        connection_.execute("PRAGMA secure_delete = FAST");
    }
    ~FastDelete() {
        try {
            // PRAGMA takes no bound arguments; the value is the one read.
            connection_.execute("PRAGMA secure_delete = " + std::to_string(previous_));
        } catch (const std::exception&) {
            // Setting a pragma to a value it reported cannot fail but for
            // lack of memory; the connection then keeps the faster setting,
            // which loses nothing.
        }
    }
    FastDelete(const FastDelete&) = delete;
    FastDelete& operator=(const FastDelete&) = delete;

private:
    const Connection& connection_;
    std::int64_t previous_;
};

// The marker of a drain, with how far the old rows have been read. A drain
// begun before there was a marker gets one here, so that it ends wiped too.
void ensureDrainPosition(const Connection& connection) {
    if (exists(connection, wipeDueMarker)) return;
    connection.execute(std::string("CREATE TABLE ") + wipeDueMarker + " (oldRowsReadUpTo INTEGER NOT NULL)");
    connection.execute(std::string("INSERT INTO ") + wipeDueMarker + " VALUES (?)",
                       {std::numeric_limits<std::int64_t>::min()});
}

}  // namespace

std::optional<std::int64_t> setApart(const Connection& connection, const Boundary& boundary,
                                     std::int64_t leastRemoved) {
    if (draining(connection)) return std::nullopt;
    collectKept(connection, boundary);
    const std::int64_t kept = connection.integer("SELECT count(*) FROM temp.setapart_kept");
    const std::int64_t needed = kept + std::max(leastRemoved, 2 * kept);
    // Counting stops once there are enough rows to make it worth it.
    if (connection.integer("SELECT count(*) FROM (SELECT 1 FROM item LIMIT ?)", {needed}) < needed) {
        connection.execute("DROP TABLE temp.setapart_kept");
        return std::nullopt;
    }
    const std::int64_t removed = connection.integer("SELECT count(*) FROM item") - kept;

    // The schema of the table, its indexes and triggers, and the full-text
    // index, exactly as the migrations left them.
    const std::string table = texts(connection, "SELECT sql FROM sqlite_master WHERE name = 'item'").at(0);
    const std::string fullText =
        texts(connection, "SELECT sql FROM sqlite_master WHERE name = 'item_fts'").at(0);
    const auto dependents = texts(connection,
                                  "SELECT sql FROM sqlite_master WHERE tbl_name = 'item' AND name != 'item' "
                                  "AND sql IS NOT NULL AND type IN ('index', 'trigger') ORDER BY type, name");
    const auto indexNames = texts(connection,
                                  "SELECT name FROM sqlite_master WHERE tbl_name = 'item' AND type = 'index' "
                                  "AND sql IS NOT NULL ORDER BY name");
    const auto triggerNames =
        texts(connection,
              "SELECT name FROM sqlite_master WHERE tbl_name = 'item' AND type = 'trigger' ORDER BY name");
    std::string columns;
    for (const std::string& column : texts(connection, "SELECT name FROM pragma_table_info('item')")) {
        columns += ", " + quoted(column);
    }

    // The kept rows, with their rowids, in a table of the same definition.
    connection.execute("CREATE TABLE item_next " + table.substr(table.find('(')));
    connection.execute("INSERT INTO item_next (rowid" + columns + ") SELECT rowid" + columns +
                       " FROM item WHERE rowid IN (SELECT keptRowid FROM temp.setapart_kept) ORDER BY rowid");

    connection.execute("DROP TABLE temp.setapart_kept");

    // The old table keeps no triggers (its rows leave without touching any
    // full-text index) and no named index (the names go to the new table);
    // its rows and the old full-text index are set apart for the drain. The
    // pages of the dropped indexes (dates, application names, the last two
    // characters of texts) are freed without first being overwritten with
    // zeros, which would cost a write of each; the texts themselves are
    // overwritten as the drain removes them.
    for (const std::string& name : triggerNames) connection.execute("DROP TRIGGER " + quoted(name));
    {
        const FastDelete fast(connection);
        for (const std::string& name : indexNames) connection.execute("DROP INDEX " + quoted(name));
    }
    connection.execute("ALTER TABLE item RENAME TO item_old");
    connection.execute("ALTER TABLE item_next RENAME TO item");
    connection.execute("ALTER TABLE item_fts RENAME TO item_fts_old");
    connection.execute(fullText);
    connection.execute("INSERT INTO item_fts (item_fts) VALUES ('rebuild')");
    for (const std::string& sql : dependents) connection.execute(sql);
    ensureDrainPosition(connection);
    return removed;
}

bool draining(const Connection& connection) {
    return exists(connection, "item_old") || exists(connection, "item_fts_old") ||
           exists(connection, wipeDueMarker);
}

bool wipeDue(const Connection& connection) {
    return exists(connection, wipeDueMarker) && !exists(connection, "item_old") &&
           !exists(connection, "item_fts_old");
}

void wipeFreedPages(const Connection& connection) {
    // No free page is left to hold old text once the file is rebuilt. The
    // log still holds pages written during the drain (freed pages that
    // became lists of free pages keep their old bytes): the drain counts as
    // done only once it is emptied too. Readers can keep that from
    // finishing; the wipe is then tried again at the next step.
    if (!rebuildFile(connection, Rebuild::whenPagesAreFree)) return;
    connection.execute(std::string("DROP TABLE ") + wipeDueMarker);
}

PruneChunk drainStep(const Connection& connection) {
    // The pages dropped are freed without writing zeros over each first:
    // writing them again (into the log, then the file) was most of the
    // drain's time. wipeFreedPages then leaves none of them in the file.
    const FastDelete fast(connection);
    PruneChunk step;
    if (exists(connection, "item_fts_old")) {
        // The old full-text index is read by nothing: its pages are dropped
        // as rows of its data table, and the table itself once they are
        // gone. The records below the pages (its structure and averages)
        // stay until then: dropping the table opens it first.
        connection.execute(
            "DELETE FROM item_fts_old_data WHERE rowid IN (SELECT rowid FROM item_fts_old_data WHERE rowid > "
            "? "
            "LIMIT ?)",
            {lastFullTextRecord, fullTextPagesPerStep});
        if (connection.integer(
                "SELECT count(*) FROM (SELECT 1 FROM item_fts_old_data WHERE rowid > ? LIMIT 1)",
                {lastFullTextRecord}) == 0) {
            connection.execute("DROP TABLE item_fts_old");
        }
    } else if (exists(connection, "item_old")) {
        // The old rows are only read, for the names of their files, from
        // where the step before stopped; the table goes whole once they are
        // all read (deleting them a slice at a time rewrote the pages of its
        // two unique indexes at every step). The old table still holds the
        // kept rows too: their files stay.
        ensureDrainPosition(connection);
        auto slice = connection.prepare(
            "SELECT rowid, imageFile, thumbFile, id IN (SELECT id FROM item) FROM item_old WHERE rowid > "
            "(SELECT oldRowsReadUpTo FROM " +
            std::string(wipeDueMarker) + ") ORDER BY rowid LIMIT ?");
        slice.bind({rowsPerStep});
        std::optional<std::int64_t> last;
        while (slice.step()) {
            last = slice.int64(0);
            if (slice.int64(3) != 0) continue;
            for (const int column : {1, 2}) {
                if (!slice.isNull(column)) step.fileNames.push_back(slice.text(column));
            }
        }
        if (last) {
            connection.execute("UPDATE " + std::string(wipeDueMarker) + " SET oldRowsReadUpTo = ?", {*last});
        } else {
            connection.execute("DROP TABLE item_old");
        }
    }
    step.more = draining(connection);
    return step;
}

}  // namespace marrowdeck::setapart
