#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include "MarrowdeckCore/Database/Connection.h"
#include "MarrowdeckCore/History/HistoryDatabase.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/HistoryDate.h"
#include "foundation/MainThreadScheduler.h"
#include "palette/TextEditDraft.h"
#include "platform/fake/FakeClock.h"
#include "support/qt/LogCapture.h"

namespace stashwell {
namespace {

using Outcome = TextEditDraft::Outcome;

// The draft alone, over an in-memory history on the test's clock.
struct Draft {
    Draft() { item = history.recordItem(marrowdeck::ClipboardItem::textItem("before", {}, {}, now())).item; }
    std::chrono::system_clock::time_point now() const { return historyDate(clock.now()); }
    QString id() const { return QString::fromStdString(item.id); }
    std::optional<std::string> stored() { return history.item(item.id)->text; }
    void failUpdates() {
        history.database()->writer().write([](const marrowdeck::Connection& connection) {
            connection.execute(
                "CREATE TRIGGER fail_update BEFORE UPDATE ON item BEGIN SELECT RAISE(ABORT, 'disk I/O "
                "error'); END");
        });
    }
    int failureLines() const { return log.lines().filter("[edit] warning: could not save edit: ").size(); }

    testsupport::LogCapture log;
    FakeClock clock;
    marrowdeck::HistoryRepository history{std::make_shared<marrowdeck::HistoryDatabase>(),
                                          std::make_shared<MainThreadScheduler>(clock),
                                          [this] { return now(); }};
    marrowdeck::ClipboardItem item;
    TextEditDraft draft{history, clock};
    QSignalSpy saves{&draft, &TextEditDraft::savedTokenChanged};
    QSignalSpy failures{&draft, &TextEditDraft::saveFailed};
};

TEST(TextEditDraftTest, APendingEditIsSavedAfterThePauseAndACancelDropsIt) {
    Draft d;
    d.draft.schedule(d.id(), "after");
    d.clock.advance(TextEditDraft::delaySeconds / 2);
    EXPECT_EQ(d.stored(), "before");
    EXPECT_TRUE(d.draft.hasPending());
    d.clock.advance(TextEditDraft::delaySeconds / 2);
    EXPECT_EQ(d.stored(), "after");
    EXPECT_FALSE(d.draft.hasPending());
    EXPECT_EQ(d.draft.savedToken(), 1);
    EXPECT_EQ(d.saves.size(), 1);

    d.draft.schedule(d.id(), "dropped");
    d.draft.cancel(d.id());
    d.clock.advance(1);
    EXPECT_EQ(d.draft.commit(), Outcome::nothingPending);
    EXPECT_EQ(d.stored(), "after");
    EXPECT_EQ(d.saves.size(), 1);
}

// The token moves on, and announces it, only when the history took the text.
TEST(TextEditDraftTest, TheTokenAnnouncesOnlyARealSave) {
    const struct {
        const char* what;
        QString text;
        bool itemGone;
        Outcome outcome;
        int saves;
    } cases[] = {
        {"saved", "after", false, Outcome::saved, 1},
        {"emptied", " \n\t", false, Outcome::emptied, 0},
        {"item gone", "after", true, Outcome::itemGone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Draft d;
        if (c.itemGone) d.history.deleteItems({d.item.id});
        d.draft.schedule(d.id(), c.text);
        EXPECT_EQ(d.draft.commit(), c.outcome);
        EXPECT_EQ(d.saves.size(), c.saves);
        EXPECT_EQ(d.draft.savedToken(), c.saves);
        EXPECT_FALSE(d.draft.hasPending());
        EXPECT_TRUE(d.failures.isEmpty());
    }
}

TEST(TextEditDraftTest, AFailedWriteIsReportedAndStaysPending) {
    Draft d;
    d.failUpdates();
    d.draft.schedule(d.id(), "after");
    d.clock.advance(TextEditDraft::delaySeconds);
    ASSERT_EQ(d.failures.size(), 1);
    EXPECT_EQ(d.failures[0][0].toString(), "Couldn't save your edit");
    EXPECT_EQ(d.failureLines(), 1);
    EXPECT_EQ(d.stored(), "before");
    EXPECT_TRUE(d.draft.hasPending());
    EXPECT_TRUE(d.saves.isEmpty());

    // Not tried again on its own; the next save the user asks for tries again.
    d.clock.advance(5);
    EXPECT_EQ(d.failures.size(), 1);
    EXPECT_EQ(d.draft.commit(), Outcome::failed);
    EXPECT_EQ(d.failures.size(), 2);
    EXPECT_EQ(d.failureLines(), 2);
    EXPECT_EQ(d.draft.savedToken(), 0);
}

}  // namespace
}  // namespace stashwell
