/*
 * Builds a repeatable history in a fresh database and supplies the queries and scopes that the
 * search tests run over it. A test calls fill, which creates the folders and records the items,
 * before scopes, which reads the first folder. The queries and scopes then go to ids, which lists
 * what a named form or the search's own choice finds, or to statementIds, which runs a form's SQL
 * directly. All of them work on the fixture's one database, and each test gets a new fixture, so
 * nothing carries over between tests.
 */
#pragma once
// The search plan's tests share a history of varied items and the searches
// they run over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include "HistoryTestSupport.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "MarrowdeckCore/History/RecordCoding.h"
#include "MarrowdeckCore/History/RowidOrder.h"
#include "MarrowdeckCore/History/SearchPlan.h"
#include "MarrowdeckCore/History/SearchQuery.h"

namespace searchplantest {

using namespace marrowdeck;
using namespace historytest;

inline const char* const words[] = {"alpha", "beta", "gamma",   "delta",   "the",
                                    "ab",    "x",    "invoice", "meeting", "zeta"};
inline const char* const apps[] = {"Team Chat", "Code Studio", "Mail", "Terminal"};

// A history of varied items recorded through the repository: texts of a few
// shared words, screenshots with recognised text and window-titled names,
// pinned and foldered items, re-copies, and runs of equal dates.
class SearchPlanTest : public testing::Test {
protected:
    // With inDateOrder the dates never fall from one step to the next: step 4 gets minute 3, like
    // step 3, and step 5 gets minute 5. Without it they are drawn at random from minutes 0 to 299.
    void fill(bool inDateOrder) {
        // The fixed seed gives the same draws on each run. Adding or removing a call to random
        // shifts the draws after it, and with them the data that the tests' minimum counts rest
        // on.
        std::mt19937 random(7);
        folders = {repository.createFolder("One").id, repository.createFolder("Two").id};
        std::vector<ClipboardItem> recorded;
        for (int i = 0; i < 400; ++i) {
            // Every fifth item shares its predecessor's minute.
            const int minute = inDateOrder ? i - (i % 5 == 4 ? 1 : 0) : static_cast<int>(random() % 300);
            if (i % 9 == 8 && !recorded.empty()) {
                // A copy of an earlier item again: a bump.
                auto again = recorded[random() % recorded.size()];
                // The copy gets an id of its own but keeps the earlier item's content. It is not
                // added to recorded, so later bumps still draw from first recordings.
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
            // The length of nine keeps the bytes after the NUL, which a plain literal would lose.
            // The bundle id set above stays: step 0 ends up with this name and org.gnome.Weather.
            if (i % 31 == 0 && !item.isImage()) item.sourceAppName = std::string("Team\0Chat", 9);
            // Where both conditions hold, the second wins: step 16 is created 150 minutes after
            // its use, not 500 before.
            if (i % 3 == 1) item.createdAt = at(std::chrono::minutes(minute - 500));
            // Imports may carry a creation date later than their last use.
            if (i % 11 == 5) item.createdAt = at(std::chrono::minutes(minute + 150));
            repository.recordItem(item);
            // Both calls find the row by the item's id, so they must follow recordItem. The local
            // item is not changed by them, so a later bump of it carries neither pin nor folder.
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
        // The choice names the form and leaves its other fields empty, so nothing that
        // chooseSearchForm would work out enters the statement.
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
        // The lengths are needed because a literal alone ends at its first NUL, which would turn
        // "\0a" into an empty text.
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
        // A fresh query, so that no application filter carries over. The ordered history ends at
        // minute 398, so the range from 5000 to 6000 further down matches nothing, while the
        // others fall inside it.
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

    // createInstance takes ownership of the time zone, and the static pointer keeps the calendar
    // until the program ends. The tests share this one instance, so it is handed out as const.
    static const icu::Calendar* calendar() {
        static const std::unique_ptr<icu::Calendar> instance = [] {
            UErrorCode status = U_ZERO_ERROR;
            return std::unique_ptr<icu::Calendar>(icu::Calendar::createInstance(
                icu::TimeZone::createTimeZone("UTC"), icu::Locale("en_GB"), status));
        }();
        return instance.get();
    }

    bool rowidOrderHolds() {
        return database->writer().read([](const Connection& c) { return rowidorder::holds(c); });
    }

    // Must stay declared before repository, whose initialiser reads it: members are initialised in
    // the order of their declaration.
    std::shared_ptr<HistoryDatabase> database = memoryDatabase();
    HistoryRepository repository{database};
    std::vector<std::string> folders;
};

}  // namespace searchplantest
