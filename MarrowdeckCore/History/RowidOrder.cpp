#include "MarrowdeckCore/History/RowidOrder.h"

#include <limits>
#include <string>

#include "MarrowdeckCore/Database/Statement.h"

namespace marrowdeck::rowidorder {
namespace {

// Distinctive values, so that a file whose user_version some other program
// set is taken as unknown rather than as ordered.
enum State : std::int64_t { unknown = 0, ordered = 0x53574F31, broken = 0x53574F30 };

State state(const Connection& connection) {
    const std::int64_t value = connection.integer("PRAGMA user_version");
    return value == ordered || value == broken ? static_cast<State>(value) : unknown;
}

void record(const Connection& connection, State value) {
    // PRAGMA takes no bound arguments; the value is one of three constants.
    connection.execute("PRAGMA user_version = " + std::to_string(static_cast<std::int64_t>(value)));
}

struct Newest {
    std::int64_t topRowid = 0;
    // lastUsedAt (as stored text) of the newest row other than the one asked about.
    std::optional<std::string> otherDate;
};

// The two rows with the highest rowids tell both where a moved row goes and
// which date it must not precede.
Newest newest(const Connection& connection, std::optional<std::int64_t> except) {
    auto statement = connection.prepare("SELECT rowid, lastUsedAt FROM item ORDER BY rowid DESC LIMIT 2");
    Newest result;
    for (bool first = true; statement.step(); first = false) {
        const std::int64_t rowid = statement.int64(0);
        if (first) result.topRowid = rowid;
        if (except && rowid == *except) continue;
        result.otherDate = statement.text(1);
        break;
    }
    return result;
}

// Brings an unknown order to a decision first; true when it holds now.
bool holdsForWrite(const Connection& connection) {
    switch (state(connection)) {
        case ordered:
            return true;
        case broken:
            // An emptied history starts over in order.
            if (connection.integer("SELECT EXISTS (SELECT 1 FROM item)") == 0) {
                record(connection, ordered);
                return true;
            }
            return false;
        case unknown:
            return verify(connection);
    }
    return false;
}

}  // namespace

bool holds(const Connection& connection) { return state(connection) == ordered; }

void beforeInsert(const Connection& connection, Date date) {
    if (!holdsForWrite(connection)) return;
    const Newest top = newest(connection, std::nullopt);
    if ((top.otherDate && formatDatabaseDate(date) < *top.otherDate) ||
        top.topRowid >= std::numeric_limits<std::int64_t>::max() - 1) {
        record(connection, broken);
    }
}

std::optional<std::int64_t> rowidForUse(const Connection& connection, std::int64_t rowid, Date date) {
    if (!holdsForWrite(connection)) return std::nullopt;
    const Newest top = newest(connection, rowid);
    if (!top.otherDate) return std::nullopt;  // the only row
    if (formatDatabaseDate(date) < *top.otherDate) {
        record(connection, broken);
        return std::nullopt;
    }
    if (top.topRowid == rowid) return std::nullopt;
    if (top.topRowid >= std::numeric_limits<std::int64_t>::max() - 1) {
        record(connection, broken);
        return std::nullopt;
    }
    return top.topRowid + 1;
}

bool verify(const Connection& connection) {
    // The index holds (lastUsedAt, rowid) pairs in order: the order holds
    // exactly when the rowids come out rising.
    auto statement =
        connection.prepare("SELECT rowid FROM item INDEXED BY item_on_lastUsedAt ORDER BY lastUsedAt, rowid");
    bool inOrder = true;
    std::optional<std::int64_t> previous;
    while (statement.step()) {
        const std::int64_t rowid = statement.int64(0);
        if (previous && rowid < *previous) {
            inOrder = false;
            break;
        }
        previous = rowid;
    }
    record(connection, inOrder ? ordered : broken);
    return inOrder;
}

void verifyIfNotHolding(const Connection& connection) {
    if (state(connection) != ordered) verify(connection);
}

}  // namespace marrowdeck::rowidorder
