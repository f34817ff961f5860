/*
 * Drives RemindersService against fakes for the store, settings, clock and work queue, and checks
 * what it shows, stores, signals and logs. A test sets up the fake store, grants access and starts
 * the service, then edits through the service or changes the store directly. Fetches go through a
 * work queue, and their results land when the fake clock is advanced, so a step that fetches is
 * followed by clock.advance(0) before its outcome is read. Where the timing of fetches matters, a
 * queue that holds them takes the place of the inline one.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeRemindersStore.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/InlineWorkQueues.h"
#include "services/RemindersService.h"
#include "support/qt/LogCapture.h"

namespace stashwell {
namespace {

using Access = RemindersService::Access;

// Holds fetches until the test runs them, in any order.
struct HeldWorkQueue final : WorkQueue {
    // Runs nothing by itself: the fetch happens when the test calls the stored function.
    void post(std::function<void()> work) override { held.push_back(std::move(work)); }
    // In posting order. Entries stay after they are run, so an index keeps naming the same fetch,
    // and calling it twice would run it twice.
    std::vector<std::function<void()>> held;
};

// Owns the service and all it is wired to. Member order matters: the service is handed its sibling
// members, so they must be built before it and destroyed after it.
struct ServiceFixture {
    // A null queue selects inline_. A queue passed in is not owned and must outlive the fixture,
    // so tests declare it first.
    explicit ServiceFixture(WorkQueue* fetches = nullptr)
        : service(store, defaults, clock, fetches ? *fetches : inline_, modal) {}
    // The service stays wired to the members of the fixture it was built in, so a copy could not
    // stand on its own.
    ServiceFixture(const ServiceFixture&) = delete;

    // Sets access and lists before start(), so the service finds them from the outset, and then
    // lets the first fetch land. With a held queue the advance delivers no reminders; the test
    // still has to run the held work.
    void grant(QList<RemindersStore::List> lists = {{"inbox", "Inbox", std::nullopt}}) {
        store.access = RemindersStore::Authorization::granted;
        store.storedLists = std::move(lists);
        service.start();
        clock.advance(0);
    }
    // Adds and lets the following fetch land, so items() already holds the new entry on return. A
    // refused or failed add gives an empty string instead of an id.
    QString add(const QString& title) {
        const auto id = service.add(title);
        clock.advance(0);
        return id.value_or(QString());
    }
    // In the order shown, including a completed reminder that has not left yet.
    QStringList titles() const {
        QStringList shown;
        for (const auto& item : service.items()) shown.append(item.title);
        return shown;
    }

    // First member, so it is in place before the service is built and outlives it.
    testsupport::LogCapture log;
    FakeClock clock;
    FakeUserDefaults defaults;
    FakeRemindersStore store;
    ModalState modal;
    InlineWorkQueue inline_;
    // Last member, so it goes before the fakes it uses.
    RemindersService service;
};

// The title rule: a run of whitespace becomes one space, the ends are trimmed, and what is left is
// cut to 500 characters. Characters are counted as a reader sees them: 499 letters plus the thumb
// with its skin tone make 500, although that emoji alone takes four UTF-16 units, so it is kept
// whole and " more" is dropped.
TEST(RemindersServiceTest, AddingTidiesTheTitle) {
    ServiceFixture f;
    // Without access, add() gives no id.
    EXPECT_FALSE(f.service.add(QStringLiteral("before access")));
    f.grant();
    struct {
        QString typed;
        std::optional<QString> stored;
    } cases[] = {
        {"  Call Ann\nabout Friday  ", "Call Ann about Friday"},
        {"one\r\n\r\ntwo", "one two"},
        {" \n\t\n ", std::nullopt},
        {QString(600, QChar(u'x')), QString(500, QChar(u'x'))},
        {QString(499, QChar(u'a')) + QStringLiteral("👍🏽 more"),
         QString(499, QChar(u'a')) + QStringLiteral("👍🏽")},
    };
    for (const auto& c : cases) {
        // entryTitle() applies the same rule without storing, so it must be empty in just the
        // cases where add() refuses.
        EXPECT_EQ(RemindersService::entryTitle(c.typed).isEmpty(), !c.stored) << c.typed.toStdString();
        const auto id = f.service.add(c.typed);
        ASSERT_EQ(id.has_value(), c.stored.has_value()) << c.typed.toStdString();
        if (id) {
            EXPECT_EQ(f.store.reminder("inbox", *id)->title, *c.stored);
        }
    }
    // The lists vanish without an announcement or a reload. add() must still give no id, and
    // having nowhere to write is not a failed edit, so no error is set.
    f.store.storedLists.clear();
    EXPECT_FALSE(f.service.add(QStringLiteral("no list")));
    EXPECT_FALSE(f.service.lastError());
}

// Lists are shown by title, so c, b, A become A, b, c. The current list is the saved choice, else
// the store's default, else the first in the store's own order, which here is "c" and not the "A"
// shown first.
TEST(RemindersServiceTest, ListsAndTheChosenList) {
    ServiceFixture f;
    f.grant({{"c", "c", std::nullopt}, {"b", "b", QColor(Qt::blue)}, {"a", "A", std::nullopt}});
    QStringList order;
    for (const auto& list : f.service.lists()) order.append(list.title);
    EXPECT_EQ(order, QStringList({"A", "b", "c"}));
    EXPECT_EQ(f.service.currentList()->id, "c") << "no choice, no default: the store's first list";
    // A list without a colour of its own gets the default one; "b" below keeps its blue.
    EXPECT_EQ(f.service.currentList()->color, RemindersService::defaultColor);

    f.store.defaultList = QStringLiteral("a");
    f.service.reload();
    EXPECT_EQ(f.service.currentList()->id, "a");
    f.service.chooseList(QStringLiteral("b"));
    EXPECT_EQ(f.service.currentList()->id, "b");
    EXPECT_EQ(f.service.currentList()->color, QColor(Qt::blue));

    // A saved choice that matches no list falls back to the default "a", but the setting itself is
    // left untouched.
    f.defaults.setValue(RemindersService::listKey, QStringLiteral("deleted"));
    f.service.reload();
    EXPECT_EQ(f.service.currentList()->id, "a");
    EXPECT_EQ(f.defaults.stringValue(RemindersService::listKey), "deleted");
}

// The store holds ten, none, nine; the service shows Nine (9:00), Ten (10:00), None (no date). The
// reminder of another list and the one already completed are left out, which also makes the open
// count 3.
TEST(RemindersServiceTest, ItemsComeInCreationOrderUndatedLast) {
    ServiceFixture f;
    f.grant();
    const QDateTime nine(QDate(2026, 12, 17), QTime(9, 0));
    f.store.reminders = {{"inbox", {"ten", "Ten", false, std::nullopt, nine.addSecs(3600)}},
                         {"inbox", {"none", "None", false, std::nullopt, std::nullopt}},
                         {"inbox", {"nine", "Nine", false, std::nullopt, nine}},
                         {"other", {"elsewhere", "Elsewhere", false, std::nullopt, nine}},
                         {"inbox", {"done", "Done", true, std::nullopt, nine}}};
    f.store.announceChange();  // the store tells of changes only once observed
    // Starting registers with the store exactly once.
    EXPECT_EQ(f.store.observations, 1);
    f.clock.advance(0);
    EXPECT_EQ(f.titles(), QStringList({"Nine", "Ten", "None"}));
    EXPECT_EQ(f.service.openItems(), 3);
}

// Completing writes to the store at once, but the item stays on show for a while: it is there
// after 1.0 s and gone after 1.7 s.
TEST(RemindersServiceTest, ACompletedReminderLingersThenLeaves) {
    ServiceFixture f;
    f.store.createdAt = QDateTime(QDate(2026, 12, 17), QTime(9, 0));
    f.grant();
    const QString milk = f.add(QStringLiteral("Buy milk"));
    const QString rent = f.add(QStringLiteral("Pay rent"));
    f.service.toggleDone(milk);
    EXPECT_TRUE(f.store.reminder("inbox", milk)->completed);
    EXPECT_EQ(f.titles(), QStringList({"Buy milk", "Pay rent"}));
    // The count drops at once, even though both titles are still shown.
    EXPECT_EQ(f.service.openItems(), 1);
    f.service.reload();  // a change elsewhere: still shown, still done
    f.clock.advance(1.0);
    EXPECT_EQ(f.titles(), QStringList({"Buy milk", "Pay rent"}));
    EXPECT_TRUE(f.service.items()[0].isDone);
    // 1.0 + 0.7 = 1.7 s since it was completed.
    f.clock.advance(0.7);
    EXPECT_EQ(f.titles(), QStringList({"Pay rent"}));

    // Reopened within the time it stays.
    f.service.toggleDone(rent);
    f.clock.advance(1.0);
    f.service.toggleDone(rent);
    // Now 2.0 s after completing, so a removal still pending from then would have taken the
    // reminder away. Reopening has to cancel it.
    f.clock.advance(1.0);
    EXPECT_EQ(f.titles(), QStringList({"Pay rent"}));
    EXPECT_FALSE(f.service.items()[0].isDone);
    EXPECT_FALSE(f.store.reminder("inbox", rent)->completed);
}

// A late answer from an older fetch must not replace a newer one. The queue holds the fetch of
// start() at index 0 and that of reload() at index 1, and the test runs them in reverse.
TEST(RemindersServiceTest, OnlyTheNewestFetchIsApplied) {
    HeldWorkQueue held;
    ServiceFixture f(&held);
    f.store.access = RemindersStore::Authorization::granted;
    f.store.storedLists = {{"inbox", "Inbox", std::nullopt}};
    f.store.reminders = {{"inbox", {"a", "First", false, std::nullopt, std::nullopt}}};
    f.service.start();
    f.store.reminders.append({"inbox", {"b", "Second", false, std::nullopt, std::nullopt}});
    f.service.reload();
    // Must stop the test on failure, because the indexes below rely on exactly two fetches.
    ASSERT_EQ(held.held.size(), 2u);
    held.held[1]();
    f.clock.advance(0);
    // The older fetch answers last and has to be ignored.
    held.held[0]();
    f.clock.advance(0);
    EXPECT_EQ(f.titles(), QStringList({"First", "Second"}));
}

// While the store fails, each kind of edit must set its own message, and the platform's reason
// must reach the log.
TEST(RemindersServiceTest, FailedEditsAreShownAndLogged) {
    ServiceFixture f;
    f.grant();
    const QString milk = f.add(QStringLiteral("Buy milk"));
    f.store.failure = PlatformError{QStringLiteral("write: No space left on device"), 28};
    // The cases run in turn on the same reminder. As each edit fails, "Buy milk" is still there,
    // open and unrenamed, for the next one.
    struct {
        std::function<void()> edit;
        QString error;
    } cases[] = {
        {[&] { f.service.add(QStringLiteral("More")); }, "Couldn't add the reminder."},
        {[&] { f.service.toggleDone(milk); }, "Couldn't complete the reminder."},
        {[&] { f.service.rename(milk, QStringLiteral("Oat milk")); }, "Couldn't rename the reminder."},
        {[&] { f.service.remove(milk); }, "Couldn't delete the reminder."},
    };
    for (const auto& c : cases) {
        c.edit();
        ASSERT_TRUE(f.service.lastError());
        // Compares the beginning only, so the message may go on after the sentence.
        EXPECT_TRUE(f.service.lastError()->startsWith(c.error)) << f.service.lastError()->toStdString();
    }
    EXPECT_TRUE(!f.log.lines()
                     .filter(QStringLiteral("failed to delete the reminder: write: No space left on device"))
                     .isEmpty());
    EXPECT_EQ(f.titles(), QStringList({"Buy milk"}));

    // Renaming to what it is already writes nothing, so nothing can fail.
    f.service.add(QStringLiteral("clears"));
    // With the failure lifted, the next add succeeds, and that success is what clears the error.
    f.store.failure.reset();
    f.add(QStringLiteral("Clears the error"));
    EXPECT_FALSE(f.service.lastError());
    // The store refuses again, yet neither rename reaches it: "  Buy milk " tidies to the present
    // title and " \n " to nothing. Had either tried to write, lastError() would be set.
    f.store.failure = PlatformError{QStringLiteral("refused")};
    f.service.rename(milk, QStringLiteral("  Buy milk "));
    f.service.rename(milk, QStringLiteral(" \n "));
    EXPECT_FALSE(f.service.lastError());
}

// An edit of a reminder that no longer exists is not reported as an error. It triggers a new
// fetch, seen in the higher fetch count, and the stale item disappears.
TEST(RemindersServiceTest, EditsOfRemindersGoneElsewhere) {
    ServiceFixture f;
    f.grant();
    const QString milk = f.add(QStringLiteral("Buy milk"));
    f.store.reminders.clear();  // deleted by another program, not yet noticed
    const int fetches = f.store.fetches;
    f.service.toggleDone(milk);
    f.clock.advance(0);
    EXPECT_GT(f.store.fetches, fetches);
    EXPECT_TRUE(f.service.items().isEmpty());
    EXPECT_FALSE(f.service.lastError());
}

TEST(RemindersServiceTest, EditsActOnTheListShownOnly) {
    // A list copied: the same id in both, the copy first in the store's order.
    ServiceFixture f;
    // Saved before access is granted, so the first fetch is already for "inbox" and not for
    // "copy", the store's first list.
    f.defaults.setValue(RemindersService::listKey, QStringLiteral("inbox"));
    f.store.reminders = {{"copy", {"dup", "Dup A", false, std::nullopt, std::nullopt}},
                         {"inbox", {"dup", "Dup A", false, std::nullopt, std::nullopt}},
                         {"copy", {"gone", "Only in the copy", false, std::nullopt, std::nullopt}}};
    f.grant({{"copy", "Copy", std::nullopt}, {"inbox", "Inbox", std::nullopt}});
    ASSERT_EQ(f.titles(), QStringList({"Dup A"}));
    f.service.rename(QStringLiteral("dup"), QStringLiteral("Renamed"));
    f.service.toggleDone(QStringLiteral("dup"));
    EXPECT_TRUE(f.store.reminder("inbox", "dup")->completed);
    EXPECT_EQ(f.store.reminder("inbox", "dup")->title, "Renamed");
    // Compares the whole reminder, so any field changed in the wrong list would show.
    EXPECT_EQ(f.store.reminder("copy", "dup"),
              (RemindersStore::Reminder{"dup", "Dup A", false, std::nullopt, std::nullopt}));
    f.service.remove(QStringLiteral("dup"));
    // "gone" is only in the list not shown, so its id must match nothing here.
    f.service.remove(QStringLiteral("gone"));
    EXPECT_FALSE(f.store.reminder("inbox", "dup"));
    EXPECT_TRUE(f.store.reminder("copy", "dup"));
    EXPECT_TRUE(f.store.reminder("copy", "gone"));

    // Until the newly chosen list's reminders arrive, the old ones are shown, and edited.
    HeldWorkQueue held;
    ServiceFixture g(&held);
    // Continues from what the first half left. "open" is then put in both lists, so only the list
    // can tell the two apart.
    g.store.reminders = f.store.reminders;
    g.store.reminders.append({"inbox", {"open", "Open", false, std::nullopt, std::nullopt}});
    g.store.reminders.append({"copy", {"open", "Open", false, std::nullopt, std::nullopt}});
    g.defaults.setValue(RemindersService::listKey, QStringLiteral("inbox"));
    g.grant({{"copy", "Copy", std::nullopt}, {"inbox", "Inbox", std::nullopt}});
    // Runs the newest fetch, which brings in the reminders of "inbox".
    held.held.back()();
    g.clock.advance(0);
    // The fetch for "copy" stays in the queue, so the items on show still belong to "inbox"
    // although "copy" is now chosen. The edit has to follow the items and not the choice.
    g.service.chooseList(QStringLiteral("copy"));
    g.service.toggleDone(QStringLiteral("open"));
    EXPECT_TRUE(g.store.reminder("inbox", "open")->completed);
    EXPECT_FALSE(g.store.reminder("copy", "open")->completed);
}

// Notices tell of a wanted list that is missing and of reminders that could not be read. They are
// worked out anew on each change, and noticesChanged is sent only when they differ.
TEST(RemindersServiceTest, AMissingListAndUnreadableRemindersAreSaid) {
    ServiceFixture f;
    // Set up before the start, so the count of 0 also covers the first load.
    QSignalSpy notices(&f.service, &RemindersService::noticesChanged);
    f.store.defaultList = QStringLiteral("home");
    f.grant({{"home", "Home", std::nullopt}, {"errands", "Errands", std::nullopt}});
    EXPECT_TRUE(f.service.notices().isEmpty());
    EXPECT_EQ(notices.count(), 0);

    // Each case replaces the store's lists, while a choice once saved stays for later cases. The
    // first has no choice, so the store's default "home" is the one missed. A missing list is
    // named by its id and the one shown by its title; with no list left, the second sentence falls
    // away. The last case clears the notice.
    struct {
        std::optional<QString> chosen;
        QStringList lists;
        QString shown;
        QStringList said;
    } cases[] = {
        {std::nullopt,
         {"errands"},
         "errands",
         {"The list “home” is no longer in the reminders folder. Showing “Errands”; new reminders go "
          "there."}},
        {"work",
         {"home", "errands"},
         "home",
         {"The list “work” is no longer in the reminders folder. Showing “Home”; new reminders go there."}},
        {"work", {}, "", {"The list “work” is no longer in the reminders folder."}},
        {"errands", {"home", "errands"}, "errands", {}},
    };
    for (const auto& c : cases) {
        if (c.chosen) f.defaults.setValue(RemindersService::listKey, *c.chosen);
        f.store.storedLists.clear();
        for (const QString& id : c.lists)
            f.store.storedLists.append({id, id == "home" ? "Home" : "Errands", std::nullopt});
        f.store.announceChange();
        f.clock.advance(0);
        EXPECT_EQ(f.service.currentList() ? f.service.currentList()->id : QString(), c.shown);
        EXPECT_EQ(f.service.notices(), c.said) << c.shown.toStdString();
    }

    const int before = notices.count();
    // The number of unreadable reminders, by list id. It picks the plural wording here and the
    // singular further down.
    f.store.unreadable.insert(QStringLiteral("errands"), 2);
    f.store.announceChange();
    f.clock.advance(0);
    EXPECT_EQ(f.service.notices(),
              QStringList({"2 reminders in this list could not be read; their files are left as they are."}));
    f.store.announceChange();
    f.clock.advance(0);
    // Two announcements but one signal, since the second left the text unchanged.
    EXPECT_EQ(notices.count(), before + 1);
    f.store.unreadable.insert(QStringLiteral("errands"), 1);
    f.store.announceChange();
    f.clock.advance(0);
    EXPECT_EQ(f.service.notices(),
              QStringList({"A reminder in this list could not be read; its file is left as it is."}));
}

// The modal state lasts from the request to the answer and ends exactly once, whether access is
// granted or refused. Lists are loaded after a grant without a call to start() by the test.
TEST(RemindersServiceTest, AskingForAccessKeepsThePaletteUpUntilTheAnswer) {
    for (const bool granted : {true, false}) {
        ServiceFixture f;
        QSignalSpy ended(&f.modal, &ModalState::modalDidEnd);
        f.store.storedLists = {{"inbox", "Inbox", std::nullopt}};
        f.service.requestAccess();
        EXPECT_TRUE(f.modal.isActive());
        f.store.answerAccess(granted, granted ? std::nullopt : std::optional<QString>("refused by the user"));
        f.clock.advance(0);
        EXPECT_FALSE(f.modal.isActive());
        EXPECT_EQ(ended.count(), 1);
        EXPECT_EQ(f.service.access(), granted ? Access::granted : Access::denied);
        EXPECT_EQ(f.service.currentList().has_value(), granted);
        // The store's reason is logged only in the refused case.
        EXPECT_EQ(!f.log.lines().filter(QStringLiteral("access error: refused by the user")).isEmpty(),
                  !granted);
    }
}

// Counts signals over the whole run. The first fetch finds no reminders and so sends no
// itemsChanged; the single one comes from the add.
TEST(RemindersServiceTest, SignalsOnlyForChanges) {
    ServiceFixture f;
    QSignalSpy items(&f.service, &RemindersService::itemsChanged);
    QSignalSpy lists(&f.service, &RemindersService::listsChanged);
    QSignalSpy access(&f.service, &RemindersService::accessChanged);
    f.grant();
    f.add(QStringLiteral("Buy milk"));
    EXPECT_EQ(access.count(), 1);
    EXPECT_EQ(lists.count(), 1);
    EXPECT_EQ(items.count(), 1);
    // Starting again and reloading unchanged data must add nothing to the counts.
    f.service.start();
    f.service.reload();
    f.clock.advance(0);
    EXPECT_EQ(access.count(), 1);
    EXPECT_EQ(lists.count(), 1);
    EXPECT_EQ(items.count(), 1);
}

}  // namespace
}  // namespace stashwell
