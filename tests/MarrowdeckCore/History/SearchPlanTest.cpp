/*
 * Checks that the different ways of running a search return the same rows in the same order, and
 * that the choice between them follows the data. The rows of SearchForm::reference serve as the
 * yardstick for the forced forms and for the form the search picks itself. Much depends on whether
 * rowids rise with dates: tests assert that state before they search, and some break it on purpose
 * to see the fallback. Others follow how recording, use and pruning keep or lose the order. The
 * last one feeds in malformed and syntax-like texts and expects no exception.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MarrowdeckCore/History/AppWordMerge.h"
#include "SearchPlanFixture.h"

using namespace marrowdeck;
using namespace historytest;
using searchplantest::SearchPlanTest;

namespace {

// Runs 36 queries in seven scopes at three limits, 756 cases in all. The ordered history has 356
// rows once the 44 bumps are taken off, so even the limit of 300 can cut a result short, and a
// form that stops too early or orders equal dates differently shows up at the cut.
TEST_F(SearchPlanTest, EveryFormReturnsTheReferenceRowsInOrder) {
    fill(true);
    // Some forms are chosen only while rowids follow dates, so without this the comparisons below
    // would not test what they are meant to. Stopping here gives one clear failure.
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
                // A fullText condition stands for a word that the full-text index can answer. A
                // query for "ab" has none, as two characters are less than a trigram, so it skips
                // the merge checks even with an application filter.
                const bool hasLongWord = std::any_of(conditions.begin(), conditions.end(), [](const auto& c) {
                    return c.kind == SearchCondition::Kind::fullText;
                });
                // The merge and the walk of the applications' rows answer
                // themselves, without falling back to a statement.
                if (hasLongWord && !query.apps.empty()) {
                    database->writer().read([&](const Connection& connection) {
                        const auto passing = passingApps(connection, conditions);
                        // A failed ASSERT leaves just this lambda. The loops go on, and the case
                        // is still counted in merges.
                        ASSERT_TRUE(passing.has_value());
                        const auto merged =
                            mergeAppsAndWords(connection, conditions, *passing, std::nullopt, limit);
                        const auto walked = walkApps(connection, conditions, *passing, limit);
                        // An empty optional would mean that the function gave up. ids could hide
                        // that, since a fallback returns the right rows too, so both functions are
                        // called directly and must hold a value.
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
                // folderFirst is forced where there is a folder and a long word to work with. Its
                // SQL is also run through statementIds, because ids may answer by testing rows
                // instead and leave the statement untried.
                if (scope.kind == SearchScope::Kind::folder && hasLongWord) {
                    EXPECT_EQ(ids(query, scope, limit, SearchForm::folderFirst), expected);
                    EXPECT_EQ(statementIds(query, scope, limit, SearchForm::folderFirst), expected);
                }
                if (scope.kind == SearchScope::Kind::pinned) {
                    EXPECT_EQ(ids(query, scope, limit, SearchForm::pinnedFirst), expected);
                    EXPECT_EQ(statementIds(query, scope, limit, SearchForm::pinnedFirst), expected);
                }
                // Two empty lists are equal as well, so a case counts as evidence when reference
                // found at least one row.
                compared += !expected.empty();
            }
        }
    }
    // These floors catch a change to fill or queries that leaves the comparisons with little to
    // compare. Ten queries join an application to a word of three letters or more, which gives at
    // most 210 merges over the scopes and limits.
    EXPECT_GT(compared, 150);
    EXPECT_GT(merges, 100);
}

// Looks at an application filter within one kind from two sides: SQLite's plan for the passing
// names must read the index in date order, and the rows must still equal those of reference.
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
                    // The text scope takes the content types text and url, and the image scope the
                    // type image. The screenshot scope is judged by the item's source instead of
                    // its content type.
                    EXPECT_TRUE(scope.kind == SearchScope::Kind::text     ? isText
                                : scope.kind == SearchScope::Kind::images ? key.contentType == "image"
                                                                          : shot);
                    // Its rows are walked newest first in the index itself.
                    auto plan =
                        connection.prepare("EXPLAIN QUERY PLAN SELECT item.rowid " + appRowsFrom(key) +
                                           " ORDER BY item.lastUsedAt DESC, item.rowid DESC");
                    plan.bind(appRowsArguments(key));
                    // Column 3 of EXPLAIN QUERY PLAN, counted from zero, describes a step in
                    // words. The steps are joined so that both checks below see the whole plan.
                    std::string details;
                    while (plan.step()) details += plan.text(3) + "\n";
                    EXPECT_NE(details.find("USING INDEX item_on_app_kind_lastUsedAt"), std::string::npos)
                        << details;
                    // SQLite names a temporary B-tree when it has to sort. Index entries end in
                    // the rowid, so rows with equal lastUsedAt already come out in rowid order,
                    // and the second sort key needs no extra work.
                    EXPECT_EQ(details.find("TEMP B-TREE"), std::string::npos) << details;
                }
                // If no key had got past the screenshot test, the loop would have checked nothing
                // and still passed.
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

// With random dates, a form that took the highest rowids for the newest items would return the
// wrong seven. Streaming, appMerge and folderFirst are not forced here; the case table in
// ChoosesTheFormByTheMatchesAndTheirSurroundings expects them just while the order holds.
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

// The other tests trust reference, so here it is held against the SQL that SearchStatement::build
// writes.
TEST_F(SearchPlanTest, ReferenceIsTheWrittenStatementWhenDatesDiffer) {
    // scopes reads folders[0], and fill, which would otherwise set it, is not called here.
    folders = {repository.createFolder("One").id};
    // As 7 and 50 share no factor, i * 7 % 50 gives each minute from 0 to 49 once: i = 7 gives 49
    // and i = 8 gives 6. The dates are mixed but never equal, so newest first has a single correct
    // order.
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

// Sets up rows whose counts steer the choice, checks the form chosen for each case while rowids
// follow dates, then breaks that order and checks the same cases against their second answer.
// Changing the number of rows or a remainder below can move a case across a threshold.
TEST_F(SearchPlanTest, ChoosesTheFormByTheMatchesAndTheirSurroundings) {
    const auto folder = repository.createFolder("F").id;
    database->writer().write([&](const Connection& c) {
        for (int i = 0; i < 2100; ++i) {
            // All 2100 rows hold "alpha" but just 21 hold "zeta". The first is too common to
            // gather and sort, and the second is rare enough for it, as the first two cases
            // expect.
            auto item = textItem("alpha " + std::to_string(i) + (i % 100 == 0 ? " zeta" : ""),
                                 at(std::chrono::minutes(i)));
            if (i % 50 == 0) item.folderID = folder;
            item.isPinned = i % 40 == 0;
            // These four conditions never meet in one row: Weather falls on numbers ending in 50,
            // Notes on those ending in 2 or 4, Mail on those ending in 6 and Team Chat on odd
            // ones. So no assignment overwrites another, and the counts are 21, 84, 210 and 1050.
            if (i % 100 == 50) item.sourceAppName = "Weather";
            if (i % 50 == 12 || i % 50 == 24) item.sourceAppName = "Notes";
            if (i % 10 == 6) item.sourceAppName = "Mail";
            if (i % 2 == 1) item.sourceAppName = "Team Chat";
            insertRecord(c, item);
        }
    });
    // Minute 3000 lies after the last inserted one, 2099, so this row has both the highest rowid
    // and the newest date, and the order holds.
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
    // A query and scope with the form expected while rowids follow dates, and the form expected
    // once they do not. Two equal values mark a choice that does not depend on the order.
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
    // The use above gives its row the date at(), earlier than that of rows with lower rowids, so
    // the highest rowid no longer means the newest item.
    ASSERT_FALSE(rowidOrderHolds());
    check(cases, false);
}

// Every place a word of one or two characters can hide from the trigram
// index: columns shorter than a trigram, the last two characters, after a NUL,
// case that LIKE folds and case it does not, characters of several code
// points, and the characters LIKE must read literally.
TEST_F(SearchPlanTest, ShortWordsFindExactlyTheRowsTheirLikeFinds) {
    // The word café is here twice, once as e with a combining accent and once with a single code
    // point; LIKE does not treat the two as equal. Hex escapes swallow any hex digits that follow
    // them, so a new text needs another character or the end of the literal after one.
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
    // The explicit lengths keep what follows the NUL. In the first text "qz" lies behind the NUL,
    // and in the second it stands before it.
    for (const std::string& text :
         {std::string("ab\0qz", 5), std::string("qz\0ab", 5), std::string("x\0", 2)}) {
        repository.recordItem(textItem(text, at(std::chrono::minutes(++minute))));
    }
    // Places the short word at the end of the recognised text, at the end of the file name and as
    // the whole application name, so that columns other than the main text are tried as well.
    auto shot = imageItem("shot", at(std::chrono::minutes(++minute)));
    shot.ocrText = "recognised Qz";
    shot.originalFileName = "Editor – notes – 3 May.qz";
    shot.sourceAppName = "Qz";
    repository.recordItem(shot);
    auto app = textItem("from an app", at(std::chrono::minutes(++minute)));
    app.sourceAppName = "Terminal ö";
    repository.recordItem(app);
    ASSERT_TRUE(rowidOrderHolds());

    // No row holds "ñ", so it must give an empty list. "q x" and "qz ö" consist of short words
    // alone, with no longer word to narrow the rows first. The joined emoji is three code points,
    // yet it too is expected to take the short-word form.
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
            // The history has 27 rows, so a limit of 300 returns all the matches, while a limit of
            // 1 shows whether the newest match comes first.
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
                // Adds up the rows found over 156 searches, so that the test cannot pass merely
                // because both sides found nothing.
                found += static_cast<int>(expected.size());
            }
        }
    }
    EXPECT_GT(found, 60);
}

// Follows two rows through the writes that change a date, reading their rowids straight from the
// table, then gives rows early dates on purpose to see the order lost and regained.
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
    // again is a separate item with the same text, but the stored row keeps first.id. Lookups by
    // the old id therefore still work after the row has moved.
    repository.recordItem(again);
    EXPECT_GT(rowidOf(first.id), rowidOf(second.id));
    repository.touchItem(second.contentHash, at(4min));
    EXPECT_GT(rowidOf(second.id), rowidOf(first.id));
    repository.markItemUsed(first.id, at(5min));
    EXPECT_GT(rowidOf(first.id), rowidOf(second.id));
    // A move must carry the counters along: two recordings make a copyCount of 2, and the one
    // markItemUsed makes a useCount of 1.
    EXPECT_EQ(queryInteger(*database, "SELECT copyCount FROM item WHERE id = ?", {first.id}), 2);
    EXPECT_EQ(repository.searchText("first", SearchScope::all(), 10).front().useCount, 1);
    EXPECT_TRUE(rowidOrderHolds());

    // An earlier date breaks the order; the search then sorts by date.
    repository.markItemUsed(second.id, at(0min));
    // second now has the date of minute 0, while first, dated minute 5, has a lower rowid.
    EXPECT_FALSE(rowidOrderHolds());
    const auto found = repository.searchText("", SearchScope::all(), 10);
    ASSERT_EQ(found.size(), 2u);
    // Read by rowid, second would come first; read by date, first does.
    EXPECT_EQ(found[0].id, first.id);

    // Pruning that removes the late-comer restores it, as does emptying.
    repository.applyRetention(RetentionPolicy{std::nullopt, 1}, at(10min));
    // With a single row left, no pair of rows can be out of order.
    EXPECT_TRUE(rowidOrderHolds());
    repository.recordItem(textItem("old", at(-5min)));
    EXPECT_FALSE(rowidOrderHolds());
    repository.clearHistory(false);
    repository.recordItem(textItem("fresh", at(20min)));
    EXPECT_TRUE(rowidOrderHolds());

    // The full-text entries move with the rows.
    EXPECT_EQ(repository.searchText("fresh", SearchScope::all(), 10).size(), 1u);
    // Counts the entries in the full-text table itself, where an entry left behind by a moved or
    // removed row would show.
    EXPECT_EQ(queryInteger(*database, "SELECT count(*) FROM item_fts WHERE item_fts MATCH 'fresh'"), 1);
}

// Covers the state in which it is not known whether rowids follow dates: holds then answers no,
// and the next recording looks at the rows and settles it.
TEST_F(SearchPlanTest, UnknownOrderIsDecidedAtTheNextWrite) {
    repository.recordItem(textItem("a1", at(1min)));
    repository.recordItem(textItem("a2", at(2min)));
    // Whatever another program left in the header means nothing here.
    for (const char* value : {"0", "1", "2"}) {
        database->writer().write(
            [&](const Connection& c) { c.execute(std::string("PRAGMA user_version = ") + value); });
        // Both rows are in order, so this false comes from the header: a plain 0, 1 or 2 in
        // user_version is not accepted as an answer.
        EXPECT_FALSE(rowidOrderHolds());
    }
    repository.recordItem(textItem("a3", at(3min)));
    EXPECT_TRUE(rowidOrderHolds());

    // Plain SQL goes round the repository. a3 keeps a rowid above a1 and a2 but gets an earlier
    // date, and the changed user_version makes the order unknown again.
    database->writer().write([](const Connection& c) {
        c.execute("UPDATE item SET lastUsedAt = '2000-01-01 00:00:00.000' WHERE text = 'a3'");
        c.execute("PRAGMA user_version = 0");
    });
    repository.markItemUsed("unknown", at(9min));
    EXPECT_FALSE(rowidOrderHolds());  // an unknown id writes nothing and decides nothing
    repository.recordItem(textItem("a4", at(4min)));
    // a4 is newer than all the other rows and would fit the order by itself. The answer is still
    // no because of a3, so comparing the new row with the newest date alone would not be enough.
    EXPECT_FALSE(rowidOrderHolds());
}

}  // namespace

namespace {

// Asks just that no call throws; which rows come back is not checked.
TEST_F(SearchPlanTest, HostileSearchTextsNeverFail) {
    fill(true);
    // Between them these bring NUL bytes, invalid UTF-8, unbalanced quotes, operators of the
    // full-text query language, LIKE wildcards and a word of 5000 letters. The NUL texts need
    // their lengths, or they would be cut short.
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
            // PrintToString escapes unprintable bytes, which keeps a failure message readable.
            SCOPED_TRACE(testing::PrintToString(text));
            EXPECT_NO_THROW(repository.searchText(text, scope, 300));
            // searchText takes the text as it stands, while parse first interprets it with a date
            // and a calendar, so both ways in are tried.
            EXPECT_NO_THROW(repository.search(SearchQuery::parse(text, at(), *calendar()), scope, 300));
        }
    }
}

}  // namespace
