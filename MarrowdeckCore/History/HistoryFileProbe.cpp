#include "MarrowdeckCore/History/HistoryFileProbe.h"

#include <sqlite3.h>

#include <exception>
#include <string>

#include "MarrowdeckCore/Database/Connection.h"

namespace marrowdeck {

bool holdsNoHistory(const std::filesystem::path& file) {
    try {
        const Connection connection(file.string(), SQLITE_OPEN_READONLY, false);
        for (const char* table : {"item", "folder", "saved_item"}) {
            const std::int64_t present = connection.integer(
                "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?", {DatabaseValue(table)});
            if (present == 0) continue;
            const std::string rows = std::string("SELECT EXISTS (SELECT 1 FROM \"") + table + "\")";
            if (connection.integer(rows) != 0) return false;
        }
        return true;
    } catch (const std::exception&) {
        // A file that does not open or read as a history is someone's data:
        // the answer is that it holds some, which keeps it from being replaced.
        return false;
    }
}

}  // namespace marrowdeck
