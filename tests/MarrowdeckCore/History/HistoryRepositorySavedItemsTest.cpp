/*
 * Runs the saved-item calls of HistoryRepository against a fresh in-memory database for each test,
 * from adding and reading through searching to failed writes and unreadable rows. Items go in
 * through the fixture's add, which gives each a new id. Search results come back through found as
 * bare titles, so one comparison checks both the matches and their order. One test changes the
 * table through the database object it shares with the repository, to store a row the repository
 * could not write itself.
 */
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/Database/DatabaseError.h"
#include "MarrowdeckCore/History/HistoryRepository.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

class HistoryRepositorySavedItemsTest : public testing::Test {
protected:
    // The creation time is an offset from the base instant, and the last-use time starts out
    // empty. The stored item is returned, so tests can use its generated id.
    SavedItem add(SavedKind kind, const std::string& title, std::optional<std::string> value,
                  std::optional<std::string> username = std::nullopt, std::int64_t uses = 0,
                  std::chrono::milliseconds created = {}) {
        return repository.addSavedItem(SavedItem(makeUUID(), kind, title, std::move(value),
                                                 std::move(username), at(created), std::nullopt, uses));
    }

    std::vector<std::string> found(const std::string& query) {
        std::vector<std::string> titles;
        for (const auto& item : repository.searchSavedItems(query)) titles.push_back(item.title);
        return titles;
    }

    // Must stay declared above the repository, because members are initialised in this order and
    // the repository is built from it.
    std::shared_ptr<HistoryDatabase> database = memoryDatabase();
    HistoryRepository repository{database};
};

using Titles = std::vector<std::string>;

}  // namespace

TEST_F(HistoryRepositorySavedItemsTest, AddReadUpdateAndDelete) {
    auto item = add(SavedKind::link, "Docs", "https://example.com");
    EXPECT_EQ(repository.savedItem(item.id), item);
    item.title = "Manual";
    item.value = "https://example.org";
    repository.updateSavedItem(item);
    EXPECT_EQ(repository.savedItem(item.id), item);
    EXPECT_EQ(repository.savedItemCount(), 1);
    repository.deleteSavedItem(item.id);
    // Deleting an id that is already gone does nothing and must not throw.
    repository.deleteSavedItem(item.id);
    EXPECT_FALSE(repository.savedItem(item.id).has_value());
    EXPECT_EQ(repository.savedItemCount(), 0);
}

TEST_F(HistoryRepositorySavedItemsTest, BadWritesFailWithTheDatabaseError) {
    const auto item = add(SavedKind::snippet, "x", "y");
    EXPECT_THROW(repository.addSavedItem(item), DatabaseError);
    auto missing = item;
    missing.id = "NO-SUCH-ID";
    EXPECT_THROW(repository.updateSavedItem(missing), RecordNotFoundError);
    auto credential = item;
    credential.id = "CREDENTIAL";
    credential.kind = SavedKind::credential;  // set directly, past the constructor's rule
    EXPECT_THROW(repository.addSavedItem(credential), DatabaseError);
    EXPECT_EQ(repository.savedItemCount(), 1);
}

TEST_F(HistoryRepositorySavedItemsTest, MarkingUsedCountsAndDates) {
    const auto item = add(SavedKind::snippet, "x", "y");
    repository.markSavedItemUsed(item.id, at(1h));
    repository.markSavedItemUsed(item.id, at(2h));
    // An unknown id is ignored, unlike in updateSavedItem, which throws. The count stays at 2 and
    // the date at two hours.
    repository.markSavedItemUsed("NO-SUCH-ID", at(3h));
    const auto stored = repository.savedItem(item.id);
    EXPECT_EQ(stored->useCount, 2);
    EXPECT_EQ(stored->lastUsedAt, at(2h));
}

TEST_F(HistoryRepositorySavedItemsTest, SearchFiltersByEveryWordAndSortsByKindUseAndAge) {
    add(SavedKind::snippet, "Greeting", "Hello there", std::nullopt, 0);
    add(SavedKind::credential, "Bank", std::nullopt, "jane.doe", 1);
    add(SavedKind::link, "Old link", "https://old.example", std::nullopt, 2, 0s);
    add(SavedKind::link, "New link", "https://new.example", std::nullopt, 2, 5s);
    add(SavedKind::link, "Busy link", "https://busy.example", std::nullopt, 9);
    add(SavedKind::email, "Work mail", "jane@example.com");

    // Kinds come in the order email, link, credential, snippet. Within links, 9 uses come before
    // 2, and the tie at 2 puts the later creation time first.
    EXPECT_EQ(found(""), (Titles{"Work mail", "Busy link", "New link", "Old link", "Bank", "Greeting"}));
    EXPECT_EQ(found(" \n "), found(""));
    // No title or value contains "links", so the match has to come from the kind, whatever the
    // letter case.
    EXPECT_EQ(found("LINKS"), (Titles{"Busy link", "New link", "Old link"}));
    EXPECT_EQ(found("jane"), (Titles{"Work mail", "Bank"}));
    EXPECT_EQ(found("there hel"), (Titles{"Greeting"}));
    // Both words exist, but in different items; one item has to match all of them.
    EXPECT_EQ(found("hello bank"), Titles{});
    EXPECT_EQ(found("%"), Titles{});
}

TEST_F(HistoryRepositorySavedItemsTest, HasSavedValueComparesExactly) {
    add(SavedKind::email, "", "jane@example.com");
    EXPECT_TRUE(repository.hasSavedValue("jane@example.com"));
    EXPECT_FALSE(repository.hasSavedValue("JANE@example.com"));
    EXPECT_FALSE(repository.hasSavedValue(" jane@example.com"));
}

TEST_F(HistoryRepositorySavedItemsTest, AnUnknownKindInTheTableFailsTheRead) {
    const auto item = add(SavedKind::snippet, "x", "y");
    // The table's check constraint rejects an unknown kind, so it is switched off just for this
    // update.
    database->writer().write([](const Connection& c) {
        c.executeScript(
            "PRAGMA ignore_check_constraints = 1; UPDATE saved_item SET kind = 'other';"
            "PRAGMA ignore_check_constraints = 0;");
    });
    EXPECT_THROW(repository.searchSavedItems(""), DecodingError);
    EXPECT_THROW(repository.savedItem(item.id), DecodingError);
}
