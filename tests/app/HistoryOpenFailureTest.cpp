#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QTemporaryDir>

#include <stdexcept>

#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/History/HistoryFileError.h"
#include "app/HistoryOpenFailure.h"

using namespace stashwell;

// SQLite reports a full disk as "disk I/O error" when it cannot grow the
// files beside the database; the alert says what the user can act on.
TEST(HistoryOpenFailureTest, AFullDiskIsCalledFull) {
    const marrowdeck::DatabaseError shmFailed(SQLITE_IOERR_SHMSIZE, "disk I/O error");
    const marrowdeck::DatabaseError full(SQLITE_FULL, "database or disk is full");
    const marrowdeck::DatabaseError corrupt(SQLITE_CORRUPT, "database disk image is malformed");
    const marrowdeck::HistoryFileError foreign(marrowdeck::HistoryFileError::Kind::notAHistory);
    const std::runtime_error other("can't make the folder");
    const qint64 plenty = qint64(50) * 1024 * 1024 * 1024;
    const struct {
        const char* what;
        const std::exception& error;
        std::optional<qint64> bytesFree;
        bool saysFull;
    } cases[] = {
        {"no room, I/O error", shmFailed, 0, true},
        {"a few kilobytes, I/O error", shmFailed, 40'000, true},
        {"no room, database full", full, 0, true},
        {"room enough, I/O error", shmFailed, plenty, false},
        {"room enough, database full", full, plenty, false},
        {"free space unknown", shmFailed, std::nullopt, false},
        {"a damaged file on a full disk", corrupt, 0, false},
        {"another program's database on a full disk", foreign, 0, false},
        {"not a database error", other, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HistoryOpenFailure::detail(c.error, c.bytesFree),
                  c.saysFull ? HistoryOpenFailure::fullDiskDetail : QString::fromUtf8(c.error.what()));
    }
}

TEST(HistoryOpenFailureTest, FreeSpaceIsThatOfTheNearestExistingFolder) {
    QTemporaryDir dir;
    const std::optional<qint64> here = HistoryOpenFailure::bytesFree(dir.path());
    ASSERT_TRUE(here);
    EXPECT_GT(*here, 0);
    const std::optional<qint64> below = HistoryOpenFailure::bytesFree(dir.path() + "/not/made/yet");
    ASSERT_TRUE(below);
    // The same disk; other tests may write meanwhile.
    EXPECT_NEAR(double(*below), double(*here), 1e9);
}
