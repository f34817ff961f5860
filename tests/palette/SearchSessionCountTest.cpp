// The search session's item count: read off the main thread, after the
// reload has listed its page, so that no reload (the launch's first one
// included) waits for a read of every item.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/HistoryDate.h"
#include "foundation/MainThreadScheduler.h"
#include "palette/SearchSession.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/InlineWorkQueues.h"

namespace stashwell {
namespace {

struct SearchSessionCount : ::testing::Test {
    SearchSessionCount() {
        for (int i = 0; i < 60; ++i) addText("item " + std::to_string(i));
    }

    void addText(const std::string& text) {
        repository->recordItem(marrowdeck::ClipboardItem::textItem(
            text, std::nullopt, std::nullopt, historyDate(clock.now()) + std::chrono::seconds(++added)));
    }

    // The statements the history runs while `work` runs.
    std::vector<std::string> statementsDuring(const std::function<void()>& work) {
        std::vector<std::string> statements;
        const auto trace = [&](void* into) {
            repository->database()->writer().writeWithoutTransaction([&](const marrowdeck::Connection& c) {
                sqlite3_trace_v2(
                    c.handle(), into ? SQLITE_TRACE_STMT : 0,
                    [](unsigned, void* list, void* statement, void*) {
                        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
                        static_cast<std::vector<std::string>*>(list)->push_back(sql ? sql : "");
                        sqlite3_free(sql);
                        return 0;
                    },
                    into);
            });
        };
        trace(&statements);
        work();
        trace(nullptr);
        return statements;
    }

    static bool countsEveryItem(const std::string& statement) {
        return statement.find("COUNT(*) FROM item") != std::string::npos;
    }

    FakeClock clock;
    std::shared_ptr<MainThreadScheduler> scheduler = std::make_shared<MainThreadScheduler>(clock);
    // In memory: every read runs on the writer's connection, on this thread.
    std::shared_ptr<marrowdeck::HistoryRepository> repository =
        std::make_shared<marrowdeck::HistoryRepository>(std::make_shared<marrowdeck::HistoryDatabase>(),
                                                        scheduler,
                                                        [this] { return historyDate(clock.now()); });
    HeldWorkQueue counting;
    int added = 0;
};

TEST_F(SearchSessionCount, TheFirstReloadListsItsPageWithoutCountingTheHistory) {
    SearchSession session({repository, clock, counting});
    int announced = 0;
    QObject::connect(&session, &SearchSession::totalCountChanged, [&] { ++announced; });

    // The owner's first reload, as at launch.
    const auto statements = statementsDuring([&] { session.reload(true); });
    EXPECT_EQ(session.rows().size(), SearchSession::pageRows);
    EXPECT_TRUE(session.selectedID());
    EXPECT_EQ(std::count_if(statements.begin(), statements.end(), countsEveryItem), 0);
    EXPECT_FALSE(session.totalCount()) << "not counted yet";
    // Queued once the main loop turns (at launch, once launching is done),
    // counted on the count's queue, published on the main thread.
    EXPECT_EQ(counting.waiting(), 0u);
    clock.advance(0);
    ASSERT_EQ(counting.waiting(), 1u);
    counting.runAll();
    EXPECT_FALSE(session.totalCount());
    clock.advance(0);
    EXPECT_EQ(session.totalCount(), 60);
    EXPECT_EQ(announced, 1);

    // Keys without a change of the history count nothing again.
    for (const char* typed : {"i", "it", ""}) session.setQuery(typed);
    EXPECT_EQ(counting.waiting(), 0u);
}

TEST_F(SearchSessionCount, AChangeWhileTheItemsAreCountedIsCountedAfterThatCount) {
    SearchSession session({repository, clock, counting});
    session.reload(true);
    clock.advance(0);
    ASSERT_EQ(counting.waiting(), 1u);

    // A copy and a key while the first count is on its way: one count at a
    // time, the next once the first has come back.
    addText("new copy");
    session.setQuery("new");
    clock.advance(0);
    EXPECT_EQ(counting.waiting(), 1u);
    counting.runAll();
    clock.advance(0);  // the first count comes back and asks for the next
    clock.advance(0);
    EXPECT_EQ(counting.waiting(), 1u);
    counting.runAll();
    clock.advance(0);
    EXPECT_EQ(session.totalCount(), 61);
    EXPECT_EQ(counting.waiting(), 0u);
}

TEST_F(SearchSessionCount, ACountThatEndsAfterTheSessionPublishesNothing) {
    auto session = std::make_unique<SearchSession>(SearchSession::Dependencies{repository, clock, counting});
    session->reload(true);
    clock.advance(0);
    ASSERT_EQ(counting.waiting(), 1u);
    session.reset();
    counting.runAll();
    clock.advance(0);  // the count's answer finds no session, and does nothing
    EXPECT_EQ(counting.waiting(), 0u);
}

}  // namespace
}  // namespace stashwell
