// Damaged history files, made the way disks and crashes make them: bytes
// overwritten in the middle, or the file cut short.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/HistorySalvage.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "support/CoreTestSupport.h"
#include "support/FileSizeLimit.h"

using namespace marrowdeck;
using namespace historytest;
namespace fs = std::filesystem;

namespace {

constexpr int storedItems = 3000;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A closed history of a few thousand items, one folder holding the first
// of them and one saved snippet, with its log copied into the file.
void makeHistory(const fs::path& file) {
    auto database = std::make_shared<HistoryDatabase>(file);
    HistoryRepository repository(database);
    const Folder folder = repository.createFolder("Kept");
    SavedItem snippet;
    snippet.id = makeUUID();
    snippet.kind = SavedKind::snippet;
    snippet.title = "greeting";
    snippet.value = "hello";
    snippet.createdAt = at();
    repository.addSavedItem(snippet);
    for (int i = 0; i < storedItems; ++i) {
        const auto item = repository.recordItem(
            textItem("copied text number " + std::to_string(i) + std::string(400, 'x'), at(i * 1ms)));
        if (i == 0) repository.setFolder(item.item.id, folder.id);
    }
    database->writer().writeWithoutTransaction(
        [](const Connection& c) { c.execute("PRAGMA wal_checkpoint(TRUNCATE)"); });
}

void overwriteMiddle(const fs::path& file, size_t count) {
    std::string bytes = bytesOf(file);
    std::mt19937 random(7);
    const size_t start = bytes.size() / 2;
    for (size_t i = 0; i < count && start + i < bytes.size(); ++i) bytes[start + i] = char(random());
    writeBytes(file, bytes);
}

// Random bytes over whole pages, those holding five items spread over the
// history: what a disk does to its blocks, and where a walk over the items
// must meet it. (A page's stale bytes may also name an item, so several are
// hit. Bytes overwritten inside a row's value, rather than over a page's
// structure, are not damage SQLite can tell.)
void overwriteItemPages(const fs::path& file) {
    std::string bytes = bytesOf(file);
    const size_t pageSize = size_t(std::uint8_t(bytes[16])) << 8 | std::uint8_t(bytes[17]);
    std::mt19937 random(7);
    for (const int item : {300, 900, 1500, 2100, 2700}) {
        const size_t at = bytes.rfind("copied text number " + std::to_string(item) + "x");
        ASSERT_NE(at, std::string::npos);
        for (size_t i = at / pageSize * pageSize, end = i + pageSize; i < end && i < bytes.size(); ++i)
            bytes[i] = char(random());
    }
    writeBytes(file, bytes);
}

void cutInHalf(const fs::path& file) {
    const std::string bytes = bytesOf(file);
    writeBytes(file, bytes.substr(0, bytes.size() / 2));
}

bool isDamage(const std::exception& error) {
    const auto* database = dynamic_cast<const DatabaseError*>(&error);
    return database && database->meansDamagedFile();
}

std::vector<ClipboardItem> allItems(const HistoryRepository& repository) {
    return repository.search(SearchQuery::plainText(""), SearchScope::all(), storedItems * 2);
}

}  // namespace

TEST(HistorySalvageTest, DamageFoundInUseStopsEveryWriteAndLeavesTheFileAsItWas) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "history.sqlite";
    makeHistory(file);
    overwriteItemPages(file);

    auto database = std::make_shared<HistoryDatabase>(file);
    int damageReports = 0;
    database->writer().setDamageHandler([&](const DatabaseError& error) {
        ++damageReports;
        EXPECT_TRUE(error.meansDamagedFile());
    });
    HistoryRepository repository(database);
    try {
        allItems(repository);
        FAIL() << "a walk over every item should meet the damaged pages";
    } catch (const std::exception& error) {
        EXPECT_TRUE(isDamage(error)) << error.what();
    }
    EXPECT_EQ(damageReports, 1);
    EXPECT_TRUE(database->writer().isDamaged());

    const std::string damaged = bytesOf(file);
    for (int i = 0; i < 15; ++i) {
        try {
            repository.recordItem(textItem("after the damage " + std::to_string(i)));
            ADD_FAILURE() << "a write reached the damaged file";
        } catch (const std::exception& error) {
            EXPECT_TRUE(isDamage(error)) << error.what();
        }
    }
    database.reset();
    EXPECT_EQ(damageReports, 1);
    EXPECT_EQ(bytesOf(file), damaged);
    EXPECT_FALSE(fs::exists(dir.path() / "history.sqlite-wal") &&
                 fs::file_size(dir.path() / "history.sqlite-wal") > 0)
        << "nothing was logged for the file either";
}

TEST(HistorySalvageTest, ANewHistoryCarriesEveryReadableRowAndKeepsTheDamagedFileByteForByte) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path&);
        std::int64_t leastItems;
    };
    const Case cases[] = {
        {"8 KB of its pages overwritten", overwriteItemPages, storedItems - 200},
        {"cut to half its length", cutInHalf, storedItems / 3},
        {"nothing but noise", [](const fs::path& f) { overwriteMiddle(f, 1 << 30); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const fs::path file = dir.path() / "history.sqlite";
        makeHistory(file);
        c.damage(file);
        const std::string damaged = bytesOf(file);
        writeBytes(dir.path() / "history.sqlite.damaged", "an earlier copy");

        const SalvageResult result = salvageHistory(file);

        EXPECT_EQ(result.keptAs, dir.path() / "history.sqlite.damaged-2");
        EXPECT_EQ(bytesOf(result.keptAs), damaged);
        EXPECT_EQ(bytesOf(dir.path() / "history.sqlite.damaged"), "an earlier copy");
        EXPECT_GE(result.items, c.leastItems);
        EXPECT_LE(result.items, storedItems);

        auto fresh = std::make_shared<HistoryDatabase>(file);
        HistoryRepository repository(fresh);
        EXPECT_EQ(repository.itemCount(), result.items);
        EXPECT_EQ(std::int64_t(allItems(repository).size()), result.items);
        EXPECT_EQ(queryInteger(*fresh,
                               "SELECT count(*) FROM item WHERE folderID IS NOT NULL AND folderID NOT "
                               "IN (SELECT id FROM folder)"),
                  0);
        EXPECT_EQ(firstText(*fresh, "PRAGMA integrity_check"), "ok");
        // The new history is a working one: searchable, and it takes copies.
        if (result.items > 0) {
            EXPECT_FALSE(repository.searchText("number", SearchScope::all(), 5).empty());
        }
        EXPECT_EQ(repository.recordItem(textItem("after the repair")).kind, RecordResult::Kind::inserted);
    }
}

// The new history is written in full before it takes the damaged file's
// place: a repair that stops half way (here: the disk fills) leaves the
// damaged file where it was, byte for byte, and nothing half made beside it.
TEST(HistorySalvageTest, ARepairThatStopsHalfWayLeavesTheDamagedFileWhereItWas) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "history.sqlite";
    makeHistory(file);
    overwriteItemPages(file);
    writeBytes(dir.path() / "history.sqlite.repairing", "what an earlier repair left");
    const std::string damaged = bytesOf(file);
    {
        testsupport::FileSizeLimit full(256 * 1024);
        EXPECT_THROW(salvageHistory(file), DatabaseError);
    }
    EXPECT_EQ(bytesOf(file), damaged);
    for (const char* left : {".damaged", ".repairing", ".repairing-wal", ".repairing-shm"})
        EXPECT_FALSE(fs::exists(dir.path() / ("history.sqlite" + std::string(left)))) << left;

    // With room again, the same file is repaired.
    const SalvageResult result = salvageHistory(file);
    EXPECT_EQ(result.keptAs, dir.path() / "history.sqlite.damaged");
    EXPECT_EQ(bytesOf(result.keptAs), damaged);
    EXPECT_GT(result.items, 0);
}

TEST(HistorySalvageTest, AHealthyHistoryIsCarriedWhole) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "history.sqlite";
    makeHistory(file);

    const SalvageResult result = salvageHistory(file);

    EXPECT_EQ(result.items, storedItems);
    EXPECT_EQ(result.folders, 1);
    EXPECT_EQ(result.savedItems, 1);
    auto fresh = std::make_shared<HistoryDatabase>(file);
    EXPECT_EQ(queryInteger(*fresh, "SELECT count(*) FROM item WHERE folderID IS NOT NULL"), 1);
    EXPECT_EQ(firstText(*fresh, "SELECT value FROM saved_item"), "hello");
}

TEST(HistorySalvageTest, AFileShorterThanItsHeaderSaysIsFoundDamagedAtOpenWithoutAWrite) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "history.sqlite";
    makeHistory(file);
    cutInHalf(file);
    const std::string cut = bytesOf(file);
    try {
        HistoryDatabase database(file);
        FAIL() << "a file cut in half opened";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.meansDamagedFile()) << error.what();
    }
    EXPECT_EQ(bytesOf(file), cut);
    // A whole history opens, whatever its size.
    const fs::path whole = dir.path() / "whole.sqlite";
    makeHistory(whole);
    EXPECT_NO_THROW(HistoryDatabase{whole});
}
