// Damaged history files, made the way disks and crashes make them: bytes
// overwritten in the middle, or the file cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <set>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/HistorySalvage.h"
#include "MarrowdeckCore/History/SearchQuery.h"
#include "support/CoreTestSupport.h"
#include "support/DamagedHistories.h"
#include "support/FileSizeLimit.h"

using namespace marrowdeck;
using namespace historytest;
using testsupport::bytesOf;
using testsupport::writeBytes;
namespace fs = std::filesystem;

namespace {

constexpr int storedItems = 3000;
constexpr int imageEvery = 150;

// A closed history of a few thousand items over hundreds of pages, one
// folder holding the first of them and one saved snippet, with its log
// copied into the file. Every tenth text overflows its page; every 150th
// item is an image with a thumbnail.
std::set<std::string> makeHistory(const fs::path& file) {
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
    std::set<std::string> imageFiles;
    for (int i = 0; i < storedItems; ++i) {
        const std::string number = "copied text number " + std::to_string(i);
        auto item = i % imageEvery == imageEvery - 1
                        ? imageItem("picture " + std::to_string(i), at(i * 1ms))
                        : textItem(number + std::string(i % 10 == 5 ? 6000 : 400, 'x'), at(i * 1ms));
        if (item.imageFile) imageFiles.insert({*item.imageFile, *item.thumbFile});
        const auto recorded = repository.recordItem(item);
        if (i == 0) repository.setFolder(recorded.item.id, folder.id);
    }
    database->writer().writeWithoutTransaction(
        [](const Connection& c) { c.execute("PRAGMA wal_checkpoint(TRUNCATE)"); });
    return imageFiles;
}

std::set<std::string> itemIds(const fs::path& file) { return testsupport::itemIdsIn(HistoryDatabase(file)); }

void noise(const fs::path& file) {
    std::string bytes = bytesOf(file);
    std::mt19937 random(7);
    for (char& byte : bytes) byte = char(random());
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

// Each damage on a copy of one history: the repair carries every item that
// a read-only lookup by rowid finds in the damaged file, and every item
// whose pages the damage did not touch (where it hit the first page, SQLite
// finds none), and nothing that was not there.
TEST(HistorySalvageTest, ANewHistoryCarriesEveryRowTheDamageLeftAndKeepsTheDamagedFileByteForByte) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path&);
    };
    std::vector<Case> cases;
    for (const testsupport::HistoryDamage& damage : testsupport::historyDamages())
        cases.push_back({damage.name, damage.apply});
    cases.push_back({"five item pages overwritten", overwriteItemPages});
    cases.push_back({"its whole header overwritten", [](const fs::path& f) {
                         std::string bytes = bytesOf(f);
                         std::fill_n(bytes.begin(), 100, '\x5A');
                         writeBytes(f, bytes);
                     }});
    cases.push_back({"nothing but noise", noise});
    testsupport::TempDir source;
    const fs::path original = source.path() / "history.sqlite";
    makeHistory(original);
    const std::set<std::string> originalIds = itemIds(original);
    ASSERT_EQ(originalIds.size(), size_t(storedItems));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const fs::path file = dir.path() / "history.sqlite";
        fs::copy_file(original, file);
        c.damage(file);
        const std::string damaged = bytesOf(file);
        writeBytes(dir.path() / "history.sqlite.damaged", "an earlier copy");
        const std::set<std::string> found = testsupport::itemIdsFoundByLookup(file, storedItems + 100);
        const std::set<std::string> intact = testsupport::itemIdsOnIntactPages(file, original);

        const SalvageResult result = salvageHistory(file);

        EXPECT_EQ(result.keptAs, dir.path() / "history.sqlite.damaged-2");
        EXPECT_EQ(bytesOf(result.keptAs), damaged);
        EXPECT_EQ(bytesOf(dir.path() / "history.sqlite.damaged"), "an earlier copy");
        const std::set<std::string> carried = itemIds(file);
        for (const auto* least : {&found, &intact}) {
            std::vector<std::string> missing;
            std::set_difference(least->begin(), least->end(), carried.begin(), carried.end(),
                                std::back_inserter(missing));
            EXPECT_TRUE(missing.empty()) << missing.size() << " items left out";
        }
        EXPECT_TRUE(std::includes(originalIds.begin(), originalIds.end(), carried.begin(), carried.end()));
        EXPECT_EQ(result.items, std::int64_t(carried.size()));
        // Every item is said to be carried only when it was, and what could
        // not be carried is counted where the file's own index of items
        // still reads whole, as it does where only item pages were damaged.
        if (carried.size() < size_t(storedItems)) {
            EXPECT_FALSE(result.everyItemCarried);
        }
        if (result.everyItemCarried) {
            EXPECT_EQ(carried.size(), size_t(storedItems));
        }
        if (std::string(c.name).find("item pages") != std::string::npos) {
            EXPECT_EQ(result.itemsInDamagedFile, storedItems);
        } else if (result.itemsInDamagedFile) {
            EXPECT_EQ(*result.itemsInDamagedFile, storedItems);
        }
        std::cout << "[ figures  ] " << c.name << ": a lookup finds " << found.size() << " items, "
                  << intact.size() << " lie on intact pages, " << carried.size() << " carried of "
                  << storedItems << "; its index counts "
                  << (result.itemsInDamagedFile ? std::to_string(*result.itemsInDamagedFile) : "nothing")
                  << "\n";

        auto fresh = std::make_shared<HistoryDatabase>(file);
        HistoryRepository repository(fresh);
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

// A history that was not closed: what its log holds counts, up to its last
// commit.
TEST(HistorySalvageTest, RowsStillInTheLogAreCarried) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "history.sqlite";
    const fs::path copy = dir.path() / "copy" / "history.sqlite";
    fs::create_directories(copy.parent_path());
    auto database = std::make_shared<HistoryDatabase>(file);
    HistoryRepository repository(database);
    database->writer().writeWithoutTransaction(
        [](const Connection& c) { c.execute("PRAGMA wal_autocheckpoint = 0"); });
    for (int i = 0; i < 500; ++i) repository.recordItem(textItem("logged " + std::to_string(i)));
    ASSERT_GT(fs::file_size(dir.path() / "history.sqlite-wal"), 100'000u);
    for (const char* suffix : {"", "-wal"}) fs::copy_file(file.string() + suffix, copy.string() + suffix);

    EXPECT_EQ(salvageHistory(copy).items, 500);
    EXPECT_EQ(itemIds(copy).size(), 500u);
}

// The files a damaged history kept aside names are known while it can be
// read whole; when it cannot, nobody can tell which files it names.
TEST(HistorySalvageTest, TheImageFilesOfHistoriesKeptAsideAreKnownOnlyWhileEachCanBeReadWhole) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "history.sqlite";
    const std::set<std::string> images = makeHistory(file);
    ASSERT_EQ(images.size(), size_t(2 * storedItems / imageEvery));
    EXPECT_EQ(imageFilesOfKeptHistories(file), std::set<std::string>{}) << "none kept aside";

    // Only its signature overwritten: every page still reads.
    std::string bytes = bytesOf(file);
    std::fill_n(bytes.begin(), 16, '?');
    writeBytes(file, bytes);
    EXPECT_EQ(salvageHistory(file).keptAs, dir.path() / "history.sqlite.damaged");
    writeBytes(dir.path() / "history.sqlite.damaged-wal", "");
    EXPECT_EQ(imageFilesOfKeptHistories(file), images);
    EXPECT_EQ(keptAsideHistories(file), std::vector<fs::path>{dir.path() / "history.sqlite.damaged"});

    // A second one kept aside that lost half its pages.
    fs::copy_file(dir.path() / "history.sqlite.damaged", dir.path() / "history.sqlite.damaged-2");
    const fs::path cut = dir.path() / "history.sqlite.damaged-2";
    writeBytes(cut, bytesOf(cut).substr(0, fs::file_size(cut) / 2));
    EXPECT_EQ(imageFilesOfKeptHistories(file), std::nullopt);
    fs::remove(cut);
    EXPECT_EQ(imageFilesOfKeptHistories(file), images);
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
    EXPECT_TRUE(result.everyItemCarried);
    EXPECT_EQ(result.itemsInDamagedFile, storedItems);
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
    writeBytes(file, bytesOf(file).substr(0, fs::file_size(file) / 2));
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
