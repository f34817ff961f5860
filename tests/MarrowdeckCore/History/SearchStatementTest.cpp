#include <gtest/gtest.h>

#include "MarrowdeckCore/History/SearchStatement.h"

using namespace marrowdeck;

namespace {

const std::string shortWord =
    "(item.text LIKE ? ESCAPE '\\' OR item.ocrText LIKE ? ESCAPE '\\' OR item.sourceAppName LIKE ? ESCAPE "
    "'\\' OR "
    "item.originalFileName LIKE ? ESCAPE '\\')";
const std::string fullText = "item.rowid IN (SELECT rowid FROM item_fts WHERE item_fts MATCH ?)";
const std::string tail = " ORDER BY item.lastUsedAt DESC LIMIT ?";

DatabaseArguments repeated(const std::string& value, int times) { return DatabaseArguments(times, value); }

DatabaseArguments concat(std::initializer_list<DatabaseArguments> parts) {
    DatabaseArguments all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

TEST(SearchStatementTest, WordsBecomeFullTextOrLikeConditions) {
    struct Case {
        const char* text;
        std::string sql;
        DatabaseArguments arguments;
    };
    const std::vector<Case> cases{
        {"", "SELECT item.* FROM item " + tail, {std::int64_t{300}}},
        {"ab", "SELECT item.* FROM item WHERE " + shortWord + tail,
         concat({repeated("%ab%", 4), {std::int64_t{300}}})},
        {"abc", "SELECT item.* FROM item WHERE " + fullText + tail, {"\"abc\"", std::int64_t{300}}},
        {"ab abc", "SELECT item.* FROM item WHERE " + fullText + " AND " + shortWord + tail,
         concat({{"\"abc\""}, repeated("%ab%", 4), {std::int64_t{300}}})},
        {"foo  bar\n",
         "SELECT item.* FROM item WHERE " + fullText + tail,
         {"\"foo\" AND \"bar\"", std::int64_t{300}}},
        {"say\"hi\"",
         "SELECT item.* FROM item WHERE " + fullText + tail,
         {"\"say\"\"hi\"\"\"", std::int64_t{300}}},
        {"5%", "SELECT item.* FROM item WHERE " + shortWord + tail,
         concat({repeated("%5\\%%", 4), {std::int64_t{300}}})},
        // Three characters of more than three bytes go to the full-text index.
        {"äöü", "SELECT item.* FROM item WHERE " + fullText + tail, {"\"äöü\"", std::int64_t{300}}},
    };
    for (const auto& c : cases) {
        const auto statement =
            SearchStatement::build(SearchQuery::plainText(c.text), SearchScope::all(), 300);
        EXPECT_EQ(statement.sql, c.sql) << c.text;
        EXPECT_EQ(statement.arguments, c.arguments) << c.text;
    }
}

TEST(SearchStatementTest, ScopesAddTheirConditionFirstAndTheLimitComesLast) {
    const std::vector<std::pair<SearchScope, std::string>> cases{
        {SearchScope::text(), "item.contentType IN ('text', 'url')"},
        {SearchScope::images(), "item.contentType = 'image'"},
        {SearchScope::screenshots(), "item.source IN ('screenshotFolder', 'screenshotClipboard')"},
        {SearchScope::pinned(), "item.isPinned = 1"},
        {SearchScope::folder("F1"), "item.folderID = ?"},
    };
    for (const auto& [scope, condition] : cases) {
        const auto statement = SearchStatement::build(SearchQuery::plainText("ab"), scope, 10);
        EXPECT_EQ(statement.sql, "SELECT item.* FROM item WHERE " + condition + " AND " + shortWord + tail);
        const auto expectedArguments = scope.kind == SearchScope::Kind::folder
                                           ? concat({{"F1"}, repeated("%ab%", 4), {std::int64_t{10}}})
                                           : concat({repeated("%ab%", 4), {std::int64_t{10}}});
        EXPECT_EQ(statement.arguments, expectedArguments);
    }
}

TEST(SearchStatementTest, ApplicationFiltersAndDatesComeBeforeWords) {
    SearchQuery query;
    query.text = "abc";
    query.apps = {"chat", "my_app"};
    const auto start = Date{std::chrono::sys_days{std::chrono::year{2024} / 5 / 3}};
    query.dateRange = DateRange{start, start + std::chrono::days{1}};
    query.dateLabel = "Today";

    const auto statement = SearchStatement::build(query, SearchScope::folder("F"), 300);
    const std::string appClause =
        "(REPLACE(LOWER(COALESCE(item.sourceAppName, '')), ' ', '') LIKE ? ESCAPE '\\' OR "
        "LOWER(COALESCE(item.sourceBundleID, '')) LIKE ? ESCAPE '\\' OR "
        "(item.source IN ('screenshotFolder', 'screenshotClipboard') AND item.originalFileName IS NOT NULL "
        "AND "
        "REPLACE(LOWER(SUBSTR(item.originalFileName, 1, INSTR(item.originalFileName || ' – ', ' – ') - 1)), "
        "' ', '') "
        "LIKE ? ESCAPE '\\'))";
    EXPECT_EQ(statement.sql,
              "SELECT item.* FROM item WHERE item.folderID = ? AND (" + appClause + " OR " + appClause +
                  ") AND ((item.createdAt >= ? AND item.createdAt < ?) OR (item.lastUsedAt >= ? AND "
                  "item.lastUsedAt < ?)) AND " +
                  fullText + tail);
    EXPECT_EQ(statement.arguments, concat({{"F"},
                                           repeated("%chat%", 3),
                                           repeated("%my\\_app%", 3),
                                           {"2024-05-03 00:00:00.000", "2024-05-04 00:00:00.000",
                                            "2024-05-03 00:00:00.000", "2024-05-04 00:00:00.000"},
                                           {"\"abc\"", std::int64_t{300}}}));
}

TEST(SearchStatementTest, EscapingDoublesBackslashesBeforeMarkingWildcards) {
    EXPECT_EQ(escapeLikePattern("a\\%_b"), "a\\\\\\%\\_b");
    EXPECT_EQ(quoteFullTextPhrase("NEAR(\"x\""), "\"NEAR(\"\"x\"\"\"");
}
