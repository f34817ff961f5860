/*
 * Compares FullTextMatcher, which tests column values directly, with the answers of the full-text
 * index item_fts on the same rows. The first test takes each set of words against each stored row.
 * The others cover words that the matcher has to leave to the index, where two search forms must
 * return the same items, and the column names that both sides share.
 */
#include <gtest/gtest.h>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/FullTextMatcher.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/SearchPlan.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

// Rows whose columns test what the index folds and where it stops, each
// compared with the index's own answer for every set of words.
TEST(FullTextMatcherTest, AnswersAsTheFullTextIndexDoes) {
    auto database = memoryDatabase();
    struct Row {
        std::string text;
        std::optional<std::string> ocr, app, file;
    };
    // The rows mix letters that change under case folding, combining accents, invalid UTF-8 and a
    // NUL byte. The row with NUL gives its length of 7, since the string would otherwise end after
    // "abc".
    const std::vector<Row> rows{
        {"The invoice is due", {}, {}, {}},
        {"ÄRGER über Straße", {}, {}, {}},
        {"\xE2\x84\xAA"
         "elvin scale",
         {},
         {},
         {}},  // Kelvin sign
        {"ΟΔΥΣΣΕΥΣ", "σοφία", {}, {}},
        {std::string("abc\0def", 7), {}, {}, {}},
        {"bad \xFF\xFE bytes abc", {}, {}, {}},
        {"say \"hi\" there", {}, {}, {}},
        {"cafe\xCC\x81 e\xCC\x81t\xC3\xA9", {}, {}, {}},  // combining accents and a composed one
        {"plain", "the scanned page", "Team Chat", "Team Chat – general – 3 May"},
        {"ab", {}, {}, {}},
        {"xyz", {}, "Code Studio", {}},
        {"Mixed CASE People\tand ~tabs~", "people", {}, "PEOPLE.png"},
    };
    database->writer().write([&](const Connection& c) {
        int i = 0;
        for (const Row& row : rows) {
            auto item = textItem(row.text, at(std::chrono::minutes(i++)));
            item.ocrText = row.ocr;
            item.sourceAppName = row.app;
            item.originalFileName = row.file;
            insertRecord(c, item);
        }
    });
    // A word may begin inside another and run across a space, as "ode stu" does in "Code Studio".
    // Separate words may be found in different columns, as "xyz" and "stu" are, but one word may
    // not run from column to column: "xyzcode" must not join the text "xyz" to the application
    // "Code Studio".
    const std::vector<std::vector<std::string>> wordSets{
        {"the"},
        {"THE"},
        {"invoice", "due"},
        {"invoice", "nope"},
        {"ärg"},
        {"ÄRG"},
        {"straße"},
        {"STRASSE"},
        {"kel"},
        {"KEL"},
        {"σσε"},
        {"ΣΟΦ"},
        {"abc"},
        {"def"},
        {"c\xFF\xFE"},
        {"\xFF\xFE b"},
        {"\"hi\""},
        {"y \"h"},
        {"e\xCC\x81t"},
        {"\xCC\x81t\xC3\xA9"},
        {"\xC3\xA9t\xC3\xA9"},
        {"scanned", "chat"},
        {"general"},
        {"ode stu"},
        {"xyz", "stu"},
        {"people"},
        {"case peop"},
        {"e\tand ~"},
        {"PEOPLE", "tabs~"},
        {"ple.png"},
        {"xyzcode"},
    };
    database->writer().read([&](const Connection& c) {
        int compared = 0;
        for (const auto& words : wordSets) {
            std::string query;
            // Each word becomes a quoted phrase, so that quotation marks and punctuation in it are
            // not read as query syntax. AND asks for all of them, which is the rule the matcher is
            // held to.
            for (const auto& word : words)
                query += (query.empty() ? "" : " AND ") + quoteFullTextPhrase(word);
            FullTextMatcher matcher(c, words);
            ASSERT_TRUE(matcher.usable()) << query;
            auto statement =
                c.prepare("SELECT rowid, text, ocrText, sourceAppName, originalFileName FROM item");
            while (statement.step()) {
                std::vector<std::string> values(4);
                // A null column stays a null pointer, apart from an empty string. The pointers
                // lead into values, which has its full size from the start, so filling it does not
                // move the strings. Column 0 of the statement is the rowid, hence the i + 1.
                std::vector<const std::string*> columns(4, nullptr);
                for (int i = 0; i < 4; ++i) {
                    if (statement.isNull(i + 1)) continue;
                    values[i] = statement.text(i + 1);
                    columns[i] = &values[i];
                }
                // The rowid limits the count to 0 or 1, which makes it the index's verdict on this
                // one row.
                const bool indexed =
                    c.integer("SELECT count(*) FROM item_fts WHERE item_fts MATCH ? AND rowid = ?",
                              {query, statement.int64(0)}) == 1;
                EXPECT_EQ(matcher.matches(columns), indexed) << query << " / row " << statement.int64(0);
                // Only rows that the index matched are counted. Agreement alone would also hold if
                // neither side ever found anything, so the check after the loop asks for more than
                // 20 real matches among the 372 pairs of 31 word sets and 12 rows.
                compared += indexed;
            }
        }
        EXPECT_GT(compared, 20);
    });
}

TEST(FullTextMatcherTest, WordsWithoutATrigramAreLeftToTheIndex) {
    auto database = memoryDatabase();
    database->writer().read([](const Connection& c) {
        EXPECT_FALSE(FullTextMatcher(c, {"ab"}).usable());
        // One word without a trigram makes the whole matcher unusable, even beside a word that has
        // one.
        EXPECT_FALSE(FullTextMatcher(c, {"abc", ""}).usable());
        EXPECT_TRUE(FullTextMatcher(c, {"abc"}).usable());
    });
    // A word of three characters whose NUL bytes the query drops has no
    // trigram; the pinned walk then probes the index and still agrees.
    HistoryRepository repository(database);
    auto item = textItem("xy pinned");
    repository.recordItem(item);
    // Without the pin the scope would hold no item, and the two forms would agree on an empty
    // list.
    repository.setPinned(item.id, true);
    const auto query = SearchQuery::plainText(std::string("x\0y", 3));
    // Query, scope and limit are the same for both calls, so only the form differs. The
    // identifiers are kept in result order, and a different order would fail too.
    const auto ids = [&](SearchForm form) {
        return database->writer().read([&](const Connection& c) {
            std::vector<std::string> result;
            for (const auto& found : runSearch(c, query, SearchScope::pinned(), 10, form))
                result.push_back(found.id);
            return result;
        });
    };
    EXPECT_EQ(ids(SearchForm::pinnedFirst), ids(SearchForm::reference));
}

// The walks read the indexed columns by these names: they must be the
// index's own, in its order.
TEST(FullTextMatcherTest, TheIndexedColumnsAreTheIndexsOwn) {
    auto database = memoryDatabase();
    database->writer().read([](const Connection& c) {
        std::vector<std::string> indexColumns;
        auto columns = c.prepare("SELECT name FROM pragma_table_info('item_fts') ORDER BY cid");
        while (columns.step()) indexColumns.push_back(columns.text(0));
        EXPECT_EQ(indexColumns,
                  std::vector<std::string>(IndexedColumns::names.begin(), IndexedColumns::names.end()));
    });
}

}  // namespace
