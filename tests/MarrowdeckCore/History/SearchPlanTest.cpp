#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/AppWordMerge.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/RowidOrder.h"
#include "MarrowdeckCore/History/SearchPlan.h"
#include "MarrowdeckCore/History/SearchQuery.h"

using namespace marrowdeck;
using namespace historytest;

namespace {

const char* const words[] = {"alpha", "beta", "gamma",   "delta",   "the",
                             "ab",    "x",    "invoice", "meeting", "zeta"};
const char* const apps[] = {"Team Chat", "Code Studio", "Mail", "Terminal"};

// A history of varied items recorded through the repository: texts of a few
// shared words, screenshots with recognised text and window-titled names,
// pinned and foldered items, re-copies, and runs of equal dates.
class SearchPlanTest : public testing::Test {
protected:
    void fill(bool inDateOrder) {
        std::mt19937 random(7);
        folders = {repository.createFolder("One").id, repository.createFolder("Two").id};
        std::vector<ClipboardItem> recorded;
        for (int i = 0; i < 400; ++i) {
            // Every fifth item shares its predecessor's minute.
            const int minute = inDateOrder ? i - (i % 5 == 4 ? 1 : 0) : static_cast<int>(random() % 300);
            if (i % 9 == 8 && !recorded.empty()) {
                // A copy of an earlier item again: a bump.
                auto again = recorded[random() % recorded.size()];
                again.id = makeUUID();
                again.lastUsedAt = at(std::chrono::minutes(minute));
                repository.recordItem(again);
                continue;
            }
            std::string text;
            for (int w = 0, n = 1 + static_cast<int>(random() % 6); w < n; ++w) {
                text += std::string(w ? " " : "") + words[random() % std::size(words)];
            }
            text += " #" + std::to_string(i);
            // A few texts and applications hold NUL bytes, which LIKE cannot read past.
            if (i % 37 == 0) text += std::string(" x\0a", 4);
            ClipboardItem item = i % 7 == 3
                                     ? imageItem("shot" + std::to_string(i), at(std::chrono::minutes(minute)))
                                     : textItem(text, at(std::chrono::minutes(minute)));
            if (item.isImage()) {
                item.ocrText = text;
                // Some screenshots pass an application filter both by their
                // application and by their name.
                const std::string named = i % 5 == 0 ? "Weather" : apps[random() % std::size(apps)];
                item.originalFileName = named + " – window – 3 May";
                if (i % 2) item.source = ItemSource::download;
                if (i % 4 == 0) item.sourceAppName = i % 3 ? named : apps[random() % std::size(apps)];
            } else if (i % 23 == 0) {
                item.sourceAppName = "Weather";
                item.sourceBundleID = "org.gnome.Weather";
            } else if (random() % 5) {
                item.sourceAppName = apps[random() % std::size(apps)];
                item.sourceBundleID = "org.example." + std::to_string(random() % 3);
            }
            if (i % 31 == 0 && !item.isImage()) item.sourceAppName = std::string("Team\0Chat", 9);
            if (i % 3 == 1) item.createdAt = at(std::chrono::minutes(minute - 500));
            // Imports may carry a creation date later than their last use.
            if (i % 11 == 5) item.createdAt = at(std::chrono::minutes(minute + 150));
            repository.recordItem(item);
            if (random() % 6 == 0) repository.setPinned(item.id, true);
            if (random() % 5 == 0) repository.setFolder(item.id, folders[random() % folders.size()]);
            recorded.push_back(item);
        }
    }

    std::vector<std::string> ids(const SearchQuery& query, const SearchScope& scope, std::int64_t limit,
                                 std::optional<SearchForm> form) {
        return database->writer().read([&](const Connection& connection) {
            std::vector<std::string> result;
            for (const auto& item : runSearch(connection, query, scope, limit, form))
                result.push_back(item.id);
            return result;
        });
    }

    // The rows of a form's own statement, without the row tests that the
    // search may run in its place.
    std::vector<std::string> statementIds(const SearchQuery& query, const SearchScope& scope,
                                          std::int64_t limit, SearchForm form) {
        const SearchStatement statement =
            searchStatement(SearchChoice{form, {}, {}, {}}, SearchStatement::conditions(query, scope), limit);
        return database->writer().read([&](const Connection& connection) {
            std::vector<std::string> result;
            for (const auto& item :
                 readAll(connection, statement.sql, statement.arguments, readClipboardItem)) {
                result.push_back(item.id);
            }
            return result;
        });
    }

    std::vector<SearchQuery> queries() const {
        const Date day = at();
        std::vector<SearchQuery> all;
        for (const char* text : {"", "the", "alpha", "alpha beta", "invoice the", "ab", "x", "ab gamma",
                                 "zeta x", "nothing-like-this", "eta", "TEAM", "\"quoted\""}) {
            all.push_back(SearchQuery::plainText(text));
        }
        for (const std::string& text : {std::string("\0a", 2), std::string("X\0", 2), std::string("\0", 1)}) {
            all.push_back(SearchQuery::plainText(text));
        }
        SearchQuery app = SearchQuery::plainText("the");
        app.apps = {"chat"};
        all.push_back(app);
        app.text = "";
        app.apps = {"code", "mail"};
        all.push_back(app);
        // Rare and common applications, by name, bundle and screenshot name.
        for (const auto& [text, filters] : std::vector<std::pair<std::string, std::vector<std::string>>>{
                 {"the", {"weather"}},
                 {"", {"weather"}},
                 {"ab", {"weather"}},
                 {"alpha beta", {"weather", "terminal"}},
                 {"the", {"example.2"}},
                 {"alpha", {"studio"}},
                 {"the", {"gnome"}},
                 {"zeta", {"weather"}},
                 {"the", {"nowhere"}},
                 {"the", {std::string("\0", 1)}},
                 {"", {std::string("m\0c", 3)}},
                 {"ab", {std::string("\0", 1), "weather"}}}) {
            app.text = text;
            app.apps = filters;
            all.push_back(app);
        }
        SearchQuery dated = SearchQuery::plainText("alpha");
        dated.dateRange = DateRange{day + std::chrono::minutes(100), day + std::chrono::minutes(200)};
        dated.dateLabel = "Today";
        all.push_back(dated);
        dated.text = "ab";
        all.push_back(dated);
        dated.text = "";
        all.push_back(dated);
        dated.text = "the";
        dated.dateRange = DateRange{day + std::chrono::minutes(150), day + std::chrono::minutes(160)};
        all.push_back(dated);
        dated.dateRange = DateRange{day + std::chrono::minutes(5000), day + std::chrono::minutes(6000)};
        all.push_back(dated);
        dated.dateRange = DateRange{day + std::chrono::minutes(50), day + std::chrono::minutes(250)};
        dated.apps = {"weather"};
        all.push_back(dated);
        return all;
    }

    std::vector<SearchScope> scopes() const {
        return {SearchScope::all(),         SearchScope::text(),   SearchScope::images(),
                SearchScope::screenshots(), SearchScope::pinned(), SearchScope::folder(folders[0]),
                SearchScope::folder("none")};
    }

    static const icu::Calendar* calendar() {
        static const std::unique_ptr<icu::Calendar> instance = [] {
            UErrorCode status = U_ZERO_ERROR;
            return std::unique_ptr<icu::Calendar>(icu::Calendar::createInstance(
                icu::TimeZone::createTimeZone("UTC"), icu::Locale("en_GB"), status));
        }();
        return instance.get();
    }

    // Reads every search page by page, each page going on after the last
    // row of the one before, and expects the rows of one read of them all
    // (up to 300); counts the pages that came from each form.
    void expectPagesAddUp(std::int64_t page, std::map<SearchForm, int>& forms) {
        constexpr std::int64_t all = 300;
        for (const auto& query : queries()) {
            for (const auto& scope : scopes()) {
                SCOPED_TRACE(query.text + " / scope " + std::to_string(static_cast<int>(scope.kind)) +
                             " / page " + std::to_string(page));
                const auto expected = ids(query, scope, all, SearchForm::reference);
                std::vector<ClipboardItem> listed = database->writer().read(
                    [&](const Connection& c) { return runSearch(c, query, scope, page); });
                while (!listed.empty() && std::int64_t(listed.size()) % page == 0 &&
                       std::int64_t(listed.size()) < all) {
                    const auto listedCount = static_cast<std::int64_t>(listed.size());
                    const std::int64_t more = std::min(page, all - listedCount);
                    database->writer().read([&](const Connection& c) {
                        ++forms[chooseSearchForm(c, SearchStatement::conditions(query, scope),
                                                 listedCount + more)
                                    .form];
                    });
                    const auto next = repository.searchAfter(query, scope, listedCount, listed.back(), more);
                    EXPECT_TRUE(next.has_value());
                    if (!next || next->empty()) break;
                    listed.insert(listed.end(), next->begin(), next->end());
                }
                std::vector<std::string> listedIds;
                for (const auto& item : listed) listedIds.push_back(item.id);
                EXPECT_EQ(listedIds, expected);
            }
        }
    }

    bool rowidOrderHolds() {
        return database->writer().read([](const Connection& c) { return rowidorder::holds(c); });
    }

    std::shared_ptr<HistoryDatabase> database = memoryDatabase();
    HistoryRepository repository{database};
    std::vector<std::string> folders;
};

TEST_F(SearchPlanTest, EveryFormReturnsTheReferenceRowsInOrder) {
    fill(true);
    ASSERT_TRUE(rowidOrderHolds());
    int compared = 0;
    int merges = 0;
    for (const auto& query : queries()) {
        for (const auto& scope : scopes()) {
            for (const std::int64_t limit : {std::int64_t{1}, std::int64_t{7}, std::int64_t{300}}) {
                SCOPED_TRACE(query.text + " / scope " + std::to_string(static_cast<int>(scope.kind)) +
                             " / limit " + std::to_string(limit));
                const auto expected = ids(query, scope, limit, SearchForm::reference);
                EXPECT_EQ(ids(query, scope, limit, std::nullopt), expected);
                EXPECT_EQ(ids(query, scope, limit, SearchForm::streaming), expected);
                EXPECT_EQ(ids(query, scope, limit, SearchForm::gathered), expected);
                EXPECT_EQ(ids(query, scope, limit, SearchForm::probing), expected);
                EXPECT_EQ(ids(query, scope, limit, SearchForm::appFirst), expected);
                EXPECT_EQ(ids(query, scope, limit, SearchForm::appMerge), expected);
                EXPECT_EQ(ids(query, scope, limit, SearchForm::shortWords), expected);
                const auto conditions = SearchStatement::conditions(query, scope);
                const bool hasLongWord = std::any_of(conditions.begin(), conditions.end(), [](const auto& c) {
                    return c.kind == SearchCondition::Kind::fullText;
                });
                // The merge and the walk of the applications' rows answer
                // themselves, without falling back to a statement.
                if (hasLongWord && !query.apps.empty()) {
                    database->writer().read([&](const Connection& connection) {
                        const auto passing = passingApps(connection, conditions);
                        ASSERT_TRUE(passing.has_value());
                        const auto merged =
                            mergeAppsAndWords(connection, conditions, *passing, std::nullopt, limit);
                        const auto walked = walkApps(connection, conditions, *passing, limit);
                        ASSERT_TRUE(merged.has_value());
                        ASSERT_TRUE(walked.has_value());
                        std::vector<std::string> mergedIds;
                        for (const auto& item : *merged) mergedIds.push_back(item.id);
                        EXPECT_EQ(mergedIds, expected);
                        std::vector<std::string> walkedIds;
                        for (const auto& item : *walked) walkedIds.push_back(item.id);
                        EXPECT_EQ(walkedIds, expected);
                    });
                    ++merges;
                }
                if (scope.kind == SearchScope::Kind::folder && hasLongWord) {
                    EXPECT_EQ(ids(query, scope, limit, SearchForm::folderFirst), expected);
                    EXPECT_EQ(statementIds(query, scope, limit, SearchForm::folderFirst), expected);
                }
                if (scope.kind == SearchScope::Kind::pinned) {
                    EXPECT_EQ(ids(query, scope, limit, SearchForm::pinnedFirst), expected);
                    EXPECT_EQ(statementIds(query, scope, limit, SearchForm::pinnedFirst), expected);
                }
                compared += !expected.empty();
            }
        }
    }
    EXPECT_GT(compared, 150);
    EXPECT_GT(merges, 100);
}

TEST_F(SearchPlanTest, AnApplicationInOneKindWalksTheIndexOfNamesAndKinds) {
    fill(true);
    for (const auto& scope : {SearchScope::text(), SearchScope::images(), SearchScope::screenshots()}) {
        for (const char* text : {"", "the"}) {
            SearchQuery query = SearchQuery::plainText(text);
            query.apps = {"terminal"};
            SCOPED_TRACE(std::string(text) + " / scope " + std::to_string(static_cast<int>(scope.kind)));
            const auto conditions = SearchStatement::conditions(query, scope);
            database->writer().read([&](const Connection& connection) {
                const auto passing = passingApps(connection, conditions);
                ASSERT_TRUE(passing.has_value());
                int named = 0;
                for (const AppKey& key : *passing) {
                    if (key.screenshot) continue;
                    ++named;
                    // Each name stands for one kind the scope passes.
                    ASSERT_FALSE(key.contentType.empty());
                    const bool isText = key.contentType == "text" || key.contentType == "url";
                    const bool shot = key.source == "screenshotFolder" || key.source == "screenshotClipboard";
                    EXPECT_TRUE(scope.kind == SearchScope::Kind::text     ? isText
                                : scope.kind == SearchScope::Kind::images ? key.contentType == "image"
                                                                          : shot);
                    // Its rows are walked newest first in the index itself.
                    auto plan =
                        connection.prepare("EXPLAIN QUERY PLAN SELECT item.rowid " + appRowsFrom(key) +
                                           " ORDER BY item.lastUsedAt DESC, item.rowid DESC");
                    plan.bind(appRowsArguments(key));
                    std::string details;
                    while (plan.step()) details += plan.text(3) + "\n";
                    EXPECT_NE(details.find("USING INDEX item_on_app_kind_lastUsedAt"), std::string::npos)
                        << details;
                    EXPECT_EQ(details.find("TEMP B-TREE"), std::string::npos) << details;
                }
                EXPECT_GT(named, 0);
            });
            for (const std::int64_t limit : {std::int64_t{1}, std::int64_t{7}, std::int64_t{300}}) {
                const auto expected = ids(query, scope, limit, SearchForm::reference);
                EXPECT_EQ(ids(query, scope, limit, SearchForm::appFirst), expected);
                EXPECT_EQ(ids(query, scope, limit, SearchForm::appMerge), expected);
                EXPECT_EQ(ids(query, scope, limit, std::nullopt), expected);
            }
        }
    }
}

TEST_F(SearchPlanTest, PagesReadOneAfterAnotherAddUpToOneRead) {
    fill(true);
    ASSERT_TRUE(rowidOrderHolds());
    std::map<SearchForm, int> forms;
    for (const std::int64_t page : {std::int64_t{1}, std::int64_t{7}, std::int64_t{40}})
        expectPagesAddUp(page, forms);
    // The forms that go on below the last row listed, and the others, which
    // read the rows listed again.
    EXPECT_GT(forms[SearchForm::streaming], 10);
    EXPECT_GT(forms[SearchForm::appMerge], 10);
    EXPECT_GT(forms[SearchForm::gathered], 10);
}

TEST_F(SearchPlanTest, PagesAddUpWhenDatesAreOutOfOrder) {
    fill(false);
    ASSERT_FALSE(rowidOrderHolds());
    std::map<SearchForm, int> forms;
    expectPagesAddUp(7, forms);
    EXPECT_EQ(forms[SearchForm::streaming] + forms[SearchForm::appMerge], 0);
}

TEST_F(SearchPlanTest, ThePageAfterARowThatMovedOrWentIsLeftToTheReload) {
    for (int i = 0; i < 30; ++i)
        repository.recordItem(textItem("alpha " + std::to_string(i), at(std::chrono::minutes(i))));
    const SearchQuery query = SearchQuery::plainText("alpha");
    const auto firstPage = [&] {
        return database->writer().read(
            [&](const Connection& c) { return runSearch(c, query, SearchScope::all(), 10); });
    };
    // A row copied after the page was listed: the next page still goes on
    // after the last row listed.
    auto listed = firstPage();
    repository.recordItem(textItem("alpha new", at(std::chrono::minutes(40))));
    auto next = repository.searchAfter(query, SearchScope::all(), 10, listed.back(), 10);
    ASSERT_TRUE(next.has_value());
    ASSERT_EQ(next->size(), 10u);
    EXPECT_EQ(next->front().text, "alpha 19");
    // The last row used again (it moves to the top) or deleted: none.
    listed = firstPage();
    repository.markItemUsed(listed.back().id, at(std::chrono::minutes(50)));
    EXPECT_FALSE(repository.searchAfter(query, SearchScope::all(), 10, listed.back(), 10));
    listed = firstPage();
    repository.deleteItems({listed.back().id});
    EXPECT_FALSE(repository.searchAfter(query, SearchScope::all(), 10, listed.back(), 10));
}

TEST_F(SearchPlanTest, OutOfOrderDatesFallBackToSortingByDate) {
    fill(false);
    EXPECT_FALSE(rowidOrderHolds());
    for (const auto& query : queries()) {
        for (const auto& scope : scopes()) {
            SCOPED_TRACE(query.text);
            const auto expected = ids(query, scope, 7, SearchForm::reference);
            EXPECT_EQ(ids(query, scope, 7, std::nullopt), expected);
            EXPECT_EQ(ids(query, scope, 7, SearchForm::probing), expected);
            EXPECT_EQ(ids(query, scope, 7, SearchForm::gathered), expected);
            EXPECT_EQ(ids(query, scope, 7, SearchForm::appFirst), expected);
            EXPECT_EQ(ids(query, scope, 7, SearchForm::shortWords), expected);
            if (scope.kind == SearchScope::Kind::pinned) {
                EXPECT_EQ(ids(query, scope, 7, SearchForm::pinnedFirst), expected);
                EXPECT_EQ(statementIds(query, scope, 7, SearchForm::pinnedFirst), expected);
            }
        }
    }
}

TEST_F(SearchPlanTest, ReferenceIsTheWrittenStatementWhenDatesDiffer) {
    folders = {repository.createFolder("One").id};
    for (int i = 0; i < 50; ++i)
        repository.recordItem(
            textItem("alpha the " + std::to_string(i), at(std::chrono::minutes(i * 7 % 50))));
    for (const auto& query : queries()) {
        for (const auto& scope : scopes()) {
            const auto written = SearchStatement::build(query, scope, 10);
            const auto expected = database->writer().read([&](const Connection& connection) {
                std::vector<std::string> result;
                for (const auto& item :
                     readAll(connection, written.sql, written.arguments, readClipboardItem)) {
                    result.push_back(item.id);
                }
                return result;
            });
            EXPECT_EQ(ids(query, scope, 10, SearchForm::reference), expected) << query.text;
        }
    }
}

TEST_F(SearchPlanTest, ChoosesTheFormByTheMatchesAndTheirSurroundings) {
    const auto folder = repository.createFolder("F").id;
    database->writer().write([&](const Connection& c) {
        for (int i = 0; i < 2100; ++i) {
            auto item = textItem("alpha " + std::to_string(i) + (i % 100 == 0 ? " zeta" : ""),
                                 at(std::chrono::minutes(i)));
            if (i % 50 == 0) item.folderID = folder;
            item.isPinned = i % 40 == 0;
            if (i % 100 == 50) item.sourceAppName = "Weather";
            if (i % 50 == 12 || i % 50 == 24) item.sourceAppName = "Notes";
            if (i % 10 == 6) item.sourceAppName = "Mail";
            if (i % 2 == 1) item.sourceAppName = "Team Chat";
            insertRecord(c, item);
        }
    });
    repository.recordItem(textItem("last one", at(std::chrono::minutes(3000))));
    ASSERT_TRUE(rowidOrderHolds());

    SearchQuery recent = SearchQuery::plainText("alpha");
    recent.dateRange = DateRange{at(std::chrono::minutes(1000)), at(std::chrono::minutes(2000))};
    recent.dateLabel = "Today";
    SearchQuery narrow = recent;
    narrow.dateRange = DateRange{at(std::chrono::minutes(1000)), at(std::chrono::minutes(1010))};
    SearchQuery rareApp = SearchQuery::plainText("alpha");
    rareApp.apps = {"weather"};
    SearchQuery commonApp = rareApp;
    commonApp.apps = {"chat"};
    // One row in 25 and one in 10 hold these; every row holds the word.
    SearchQuery sparseApp = rareApp;
    sparseApp.apps = {"notes"};
    SearchQuery denserApp = rareApp;
    denserApp.apps = {"mail"};
    SearchQuery onlyApp = rareApp;
    onlyApp.text = "";
    SearchQuery onlyCommonApp = commonApp;
    onlyCommonApp.text = "";
    struct Case {
        SearchQuery query;
        SearchScope scope;
        SearchForm whenOrdered;
        SearchForm otherwise;
    };
    const std::vector<Case> cases{
        {SearchQuery::plainText("zeta"), SearchScope::all(), SearchForm::gathered, SearchForm::gathered},
        {SearchQuery::plainText("alpha"), SearchScope::all(), SearchForm::streaming, SearchForm::probing},
        {SearchQuery::plainText("alpha"), SearchScope::folder(folder), SearchForm::folderFirst,
         SearchForm::probing},
        {recent, SearchScope::all(), SearchForm::streaming, SearchForm::probing},
        {narrow, SearchScope::all(), SearchForm::streaming, SearchForm::probing},
        {SearchQuery::plainText(""), SearchScope::all(), SearchForm::streaming, SearchForm::reference},
        {SearchQuery::plainText("al"), SearchScope::pinned(), SearchForm::pinnedFirst,
         SearchForm::pinnedFirst},
        {SearchQuery::plainText("alpha"), SearchScope::pinned(), SearchForm::pinnedFirst,
         SearchForm::pinnedFirst},
        {SearchQuery::plainText("zeta"), SearchScope::pinned(), SearchForm::gathered, SearchForm::gathered},
        // An application's rows far sparser than the word's are walked;
        // denser ones meet the word's in the indexes.
        {rareApp, SearchScope::all(), SearchForm::appFirst, SearchForm::appFirst},
        {sparseApp, SearchScope::all(), SearchForm::appFirst, SearchForm::appFirst},
        {sparseApp, SearchScope::text(), SearchForm::appFirst, SearchForm::appFirst},
        {denserApp, SearchScope::all(), SearchForm::appMerge, SearchForm::probing},
        {denserApp, SearchScope::text(), SearchForm::appMerge, SearchForm::probing},
        {onlyApp, SearchScope::all(), SearchForm::appFirst, SearchForm::appFirst},
        {commonApp, SearchScope::all(), SearchForm::appMerge, SearchForm::probing},
        {commonApp, SearchScope::folder(folder), SearchForm::folderFirst, SearchForm::probing},
        // A rare application still has more rows than a small folder.
        {rareApp, SearchScope::folder(folder), SearchForm::folderFirst, SearchForm::appFirst},
        {onlyApp, SearchScope::folder(folder), SearchForm::folderFirst, SearchForm::appFirst},
        // Among the few images even a common application walks its own rows;
        // so it does among texts, whose rows of that application the index
        // of names and kinds holds apart.
        {onlyCommonApp, SearchScope::all(), SearchForm::streaming, SearchForm::reference},
        {onlyCommonApp, SearchScope::text(), SearchForm::appFirst, SearchForm::appFirst},
        {onlyCommonApp, SearchScope::images(), SearchForm::appFirst, SearchForm::appFirst},
        {onlyCommonApp, SearchScope::screenshots(), SearchForm::appFirst, SearchForm::appFirst},
        // A short word in few rows reads only those; in many, the walk finds a page sooner.
        {SearchQuery::plainText("ze"), SearchScope::all(), SearchForm::shortWords, SearchForm::shortWords},
        {SearchQuery::plainText("al"), SearchScope::all(), SearchForm::streaming, SearchForm::reference},
    };
    const auto check = [&](const std::vector<Case>& all, bool ordered) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Case& c = all[i];
            SCOPED_TRACE("case " + std::to_string(i));
            const auto chosen = database->writer().read([&](const Connection& connection) {
                return chooseSearchForm(connection, SearchStatement::conditions(c.query, c.scope), 300);
            });
            EXPECT_EQ(chosen.form, ordered ? c.whenOrdered : c.otherwise);
            // A walk under a date range knows where the range ends.
            EXPECT_EQ(chosen.lowestRowid.has_value(),
                      (chosen.form == SearchForm::streaming || chosen.form == SearchForm::appMerge) &&
                          c.query.dateRange);
            EXPECT_EQ(ids(c.query, c.scope, 300, std::nullopt),
                      ids(c.query, c.scope, 300, SearchForm::reference));
        }
    };
    check(cases, true);
    // The walk under a narrow range starts at its lowest rowid.
    const auto lowest = database->writer().read([&](const Connection& connection) {
        return chooseSearchForm(connection, SearchStatement::conditions(narrow, SearchScope::all()), 300)
            .lowestRowid;
    });
    EXPECT_EQ(lowest, queryInteger(*database, "SELECT min(rowid) FROM item WHERE lastUsedAt >= ?",
                                   {narrow.dateRange->start}));
    // Once the order breaks, many matches are found through the date index.
    repository.markItemUsed(repository.searchText("alpha 7", SearchScope::all(), 1).front().id, at());
    ASSERT_FALSE(rowidOrderHolds());
    check(cases, false);
}

// Every place a word of one or two characters can hide from the trigram
// index: columns shorter than a trigram, the last two characters, after a NUL,
// case that LIKE folds and case it does not, characters of several code
// points, and the characters LIKE must read literally.
TEST_F(SearchPlanTest, ShortWordsFindExactlyTheRowsTheirLikeFinds) {
    const std::vector<std::string> texts{"q",
                                         "Q",
                                         "xq",
                                         "qx",
                                         "abcq",
                                         "abqc",
                                         "zzQZ",
                                         "QZzz",
                                         "zq z",
                                         "ÄÖ",
                                         "äö",
                                         "xÄ",
                                         "naïve",
                                         "cafe\xCC\x81",
                                         "caf\xC3\xA9",
                                         "\xF0\x9F\x98\x80 smile",
                                         "family \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
                                         "5% off",
                                         "a_b",
                                         "back\\slash",
                                         "K\xE2\x84\xAA",
                                         "plain words only"};
    int minute = 0;
    for (const std::string& text : texts)
        repository.recordItem(textItem(text, at(std::chrono::minutes(++minute))));
    for (const std::string& text :
         {std::string("ab\0qz", 5), std::string("qz\0ab", 5), std::string("x\0", 2)}) {
        repository.recordItem(textItem(text, at(std::chrono::minutes(++minute))));
    }
    auto shot = imageItem("shot", at(std::chrono::minutes(++minute)));
    shot.ocrText = "recognised Qz";
    shot.originalFileName = "Editor – notes – 3 May.qz";
    shot.sourceAppName = "Qz";
    repository.recordItem(shot);
    auto app = textItem("from an app", at(std::chrono::minutes(++minute)));
    app.sourceAppName = "Terminal ö";
    repository.recordItem(app);
    ASSERT_TRUE(rowidOrderHolds());

    const std::vector<std::string> needles{"q",
                                           "Q",
                                           "qz",
                                           "QZ",
                                           "zQ",
                                           "z",
                                           "ä",
                                           "Ä",
                                           "ÄÖ",
                                           "ö",
                                           "ï",
                                           "e\xCC\x81",
                                           "\xC3\xA9",
                                           "\xF0\x9F\x98\x80",
                                           "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
                                           "%",
                                           "5%",
                                           "_",
                                           "\\",
                                           "k",
                                           "b",
                                           "ab",
                                           "ñ",
                                           "x",
                                           "q x",
                                           "qz ö"};
    int found = 0;
    for (const std::string& needle : needles) {
        for (const auto& scope : {SearchScope::all(), SearchScope::text(), SearchScope::images()}) {
            for (const std::int64_t limit : {std::int64_t{1}, std::int64_t{300}}) {
                SCOPED_TRACE(needle + " / limit " + std::to_string(limit));
                const SearchQuery query = SearchQuery::plainText(needle);
                const auto expected = ids(query, scope, limit, SearchForm::reference);
                EXPECT_EQ(ids(query, scope, limit, SearchForm::shortWords), expected);
                EXPECT_EQ(ids(query, scope, limit, std::nullopt), expected);
                const auto chosen = database->writer().read([&](const Connection& connection) {
                    return chooseSearchForm(connection, SearchStatement::conditions(query, scope), limit)
                        .form;
                });
                // A page of one row is found among the newest rows sooner.
                if (limit > 1) {
                    EXPECT_EQ(chosen, SearchForm::shortWords);
                }
                found += static_cast<int>(expected.size());
            }
        }
    }
    EXPECT_GT(found, 60);
}

TEST_F(SearchPlanTest, RecordingKeepsRowidsInDateOrder) {
    const auto rowidOf = [&](const std::string& id) {
        return queryInteger(*database, "SELECT rowid FROM item WHERE id = ?", {id});
    };
    const auto first = textItem("first", at(1min));
    const auto second = textItem("second", at(2min));
    repository.recordItem(first);
    repository.recordItem(second);
    EXPECT_TRUE(rowidOrderHolds());

    // A re-copy, a touch and a use each move the row to the newest rowid.
    auto again = textItem("first", at(3min));
    repository.recordItem(again);
    EXPECT_GT(rowidOf(first.id), rowidOf(second.id));
    repository.touchItem(second.contentHash, at(4min));
    EXPECT_GT(rowidOf(second.id), rowidOf(first.id));
    repository.markItemUsed(first.id, at(5min));
    EXPECT_GT(rowidOf(first.id), rowidOf(second.id));
    EXPECT_EQ(queryInteger(*database, "SELECT copyCount FROM item WHERE id = ?", {first.id}), 2);
    EXPECT_EQ(repository.searchText("first", SearchScope::all(), 10).front().useCount, 1);
    EXPECT_TRUE(rowidOrderHolds());

    // An earlier date breaks the order; the search then sorts by date.
    repository.markItemUsed(second.id, at(0min));
    EXPECT_FALSE(rowidOrderHolds());
    const auto found = repository.searchText("", SearchScope::all(), 10);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, first.id);

    // Pruning that removes the late-comer restores it, as does emptying.
    repository.applyRetention(RetentionPolicy{std::nullopt, 1}, at(10min));
    EXPECT_TRUE(rowidOrderHolds());
    repository.recordItem(textItem("old", at(-5min)));
    EXPECT_FALSE(rowidOrderHolds());
    repository.clearHistory(false);
    repository.recordItem(textItem("fresh", at(20min)));
    EXPECT_TRUE(rowidOrderHolds());

    // The full-text entries move with the rows.
    EXPECT_EQ(repository.searchText("fresh", SearchScope::all(), 10).size(), 1u);
    EXPECT_EQ(queryInteger(*database, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'fresh'"), 1);
}

TEST_F(SearchPlanTest, UnknownOrderIsDecidedAtTheNextWrite) {
    repository.recordItem(textItem("a1", at(1min)));
    repository.recordItem(textItem("a2", at(2min)));
    // Whatever another program left in the header means nothing here.
    for (const char* value : {"0", "1", "2"}) {
        database->writer().write(
            [&](const Connection& c) { c.execute(std::string("PRAGMA user_version = ") + value); });
        EXPECT_FALSE(rowidOrderHolds());
    }
    repository.recordItem(textItem("a3", at(3min)));
    EXPECT_TRUE(rowidOrderHolds());

    database->writer().write([](const Connection& c) {
        c.execute("UPDATE item SET lastUsedAt = '2000-01-01 00:00:00.000' WHERE text = 'a3'");
        c.execute("PRAGMA user_version = 0");
    });
    repository.markItemUsed("unknown", at(9min));
    EXPECT_FALSE(rowidOrderHolds());  // an unknown id writes nothing and decides nothing
    repository.recordItem(textItem("a4", at(4min)));
    EXPECT_FALSE(rowidOrderHolds());
}

}  // namespace

namespace {

TEST_F(SearchPlanTest, HostileSearchTextsNeverFail) {
    fill(true);
    const std::string hostile[] = {
        std::string("abc\0def", 7),
        std::string("\0\0\0", 3),
        "\xFF\xFE\xFD",
        "\"\"\"",
        "abc\"",
        "NEAR(abc def)",
        "text:abc",
        "abc*",
        "^abc",
        "a OR b",
        "(abc)",
        "%_%",
        "\\\\\\",
        "\xED\xA0\x80xyz",
        "-abc",
        "abc AND",
        std::string(5000, 'x'),
        "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
    };
    for (const auto& text : hostile) {
        for (const auto& scope : scopes()) {
            SCOPED_TRACE(testing::PrintToString(text));
            EXPECT_NO_THROW(repository.searchText(text, scope, 300));
            EXPECT_NO_THROW(repository.search(SearchQuery::parse(text, at(), *calendar()), scope, 300));
        }
    }
}

}  // namespace
