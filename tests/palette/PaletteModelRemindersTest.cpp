/*
 * Drives the palette's reminders scope by key presses and by direct calls on its tab, then checks
 * the reminders list, the selection, the query and the toast. The tests start from one scope
 * holding three open reminders, whose ids are kept in list order so that a position and an id can
 * stand for each other. A change is followed by settle() where the outcome, such as a new
 * selection, arrives after the call. The last test counts signals instead, to show that setting a
 * value again announces nothing.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

// The order of the constructor matters: the reminders are added under granted access, the access
// under test is put in place next, and the palette is shown last, so it first meets the list with
// that access.
struct RemindersScope : PaletteFixture {
    explicit RemindersScope(RemindersStore::Authorization access = RemindersStore::Authorization::granted) {
        grantReminders();
        for (const char* title : {"Buy milk", "Call Ann", "Pay rent"}) ids.append(*reminders.add(title));
        settle();
        remindersStore.access = access;
        show();
        model().search().setScope(PaletteScope::reminders);
        settle();
    }
    bool isDone(int index) const { return reminders.items()[index].isDone; }
    QStringList ids;
};

}  // namespace

TEST(PaletteModelRemindersTest, TheFirstOpenReminderIsSelected) {
    RemindersScope f;
    EXPECT_EQ(f.model().remindersTab().selectedID(), f.ids[0]);
    f.reminders.toggleDone(f.ids[0]);
    // Dropping the selection makes the tab choose again. The first reminder is done by now, so the
    // choice falls on ids[1].
    f.model().remindersTab().select(std::nullopt);
    f.settle();
    EXPECT_EQ(f.model().remindersTab().selectedID(), f.ids[1]);
    EXPECT_GT(f.remindersStore.fetches, 0);
}

TEST(PaletteModelRemindersTest, TypingATitleAndReturnAddsIt) {
    RemindersScope f;
    // The title is stored trimmed, and adding it empties the query and selects the new reminder.
    f.model().search().setQuery("  Water plants ");
    EXPECT_TRUE(f.press("return"));
    f.settle();
    ASSERT_EQ(f.reminders.items().size(), 4);
    EXPECT_EQ(f.reminders.items().last().title, "Water plants");
    EXPECT_EQ(f.model().search().query(), "");
    EXPECT_EQ(f.model().remindersTab().selectedID(), f.reminders.items().last().id);
    EXPECT_EQ(f.timeSaved.count(TimeSavedTracker::Event::reminder), 1);

    f.model().search().setQuery("   ");  // only spaces: Return completes the selection instead
    // The reminder added above is still selected, so it is the one completed, and the count stays
    // at four.
    f.press("return");
    EXPECT_EQ(f.reminders.items().size(), 4);
    EXPECT_TRUE(f.reminders.items().last().isDone);
}

TEST(PaletteModelRemindersTest, Keys) {
    RemindersScope f;
    // With Ctrl the arrows jump to the ends of the list, ids[2] and ids[0]; a plain arrow moves
    // one row, from ids[0] to ids[1].
    f.press("ctrl+down");
    EXPECT_EQ(f.model().remindersTab().selectedID(), f.ids[2]);
    f.press("ctrl+up");
    EXPECT_EQ(f.model().remindersTab().selectedID(), f.ids[0]);
    f.press("down");
    EXPECT_EQ(f.model().remindersTab().selectedID(), f.ids[1]);
    EXPECT_TRUE(f.press("space"));
    EXPECT_TRUE(f.isDone(1));
    f.model().search().setQuery("a");
    // A false result means that the palette did not take the key, so it is left to the entry line.
    EXPECT_FALSE(f.press("space"));  // with text typed the space is typed
    EXPECT_FALSE(f.isDone(0));
    EXPECT_FALSE(f.press("ctrl+v"));  // the entry line pastes
    EXPECT_TRUE(f.press("escape"));   // left to the list: clears the query
    EXPECT_EQ(f.model().search().query(), "");
    EXPECT_TRUE(f.press("ctrl+n"));
    EXPECT_EQ(f.model().search().query(), "");
}

TEST(PaletteModelRemindersTest, RenamingInPlace) {
    RemindersScope f;
    f.press("ctrl+e");
    EXPECT_EQ(f.model().remindersTab().editingID(), f.ids[0]);
    EXPECT_EQ(f.model().remindersTab().editText(), "Buy milk");
    // While a title is being edited, letters belong to the edit field. Escape then ends the edit
    // without writing, and Return writes it.
    EXPECT_FALSE(f.press("a"));
    f.press("escape");
    EXPECT_FALSE(f.model().remindersTab().editingID());
    EXPECT_EQ(f.reminders.items()[0].title, "Buy milk");

    f.press("ctrl+e");
    f.model().remindersTab().setEditText("Buy oat milk");
    f.press("return");
    EXPECT_FALSE(f.model().remindersTab().editingID());
    EXPECT_EQ(f.reminders.items()[0].title, "Buy oat milk");
}

TEST(PaletteModelRemindersTest, DeletingAsksFirst) {
    RemindersScope f;
    EXPECT_TRUE(f.press("ctrl+delete"));
    ASSERT_EQ(f.model().overlay(), PaletteOverlay::confirm);
    EXPECT_EQ(f.model().overlay()->confirmRequest()->title, "Delete “Buy milk”?");
    EXPECT_EQ(f.reminders.items().size(), 3);
    f.press("return");
    EXPECT_EQ(f.reminders.items().size(), 2);
    EXPECT_EQ(f.model().status().toast(), QString("Reminder deleted"));
}

TEST(PaletteModelRemindersTest, AccessIsAskedForOrItsSettingsOpened) {
    RemindersScope undecided(RemindersStore::Authorization::notDetermined);
    EXPECT_TRUE(undecided.press("return"));
    EXPECT_EQ(undecided.remindersStore.accessRequests, 1);
    // The count stays at one: moving into the list must not ask for access a second time.
    EXPECT_TRUE(undecided.press("down"));  // goes on to the list
    EXPECT_EQ(undecided.remindersStore.accessRequests, 1);

    RemindersScope denied(RemindersStore::Authorization::denied);
    EXPECT_TRUE(denied.press("return"));
    EXPECT_EQ(denied.remindersStore.accessSettingsOpenings, 1);
    EXPECT_TRUE(denied.commands.empty());
}

TEST(PaletteModelRemindersTest, TheTabAnnouncesOnlyWhatChanged) {
    RemindersScope f;
    RemindersTab& tab = f.model().remindersTab();
    // The spies are attached after the scope has settled, so the first selection is not counted.
    QSignalSpy selected(&tab, &RemindersTab::selectedIDChanged);
    QSignalSpy editing(&tab, &RemindersTab::editingIDChanged);
    QSignalSpy text(&tab, &RemindersTab::editTextChanged);
    // The entry line follows the search text.
    QSignalSpy query(&f.model().search(), &SearchSession::queryChanged);

    tab.select(f.ids[0]);  // already selected
    tab.ensureSelection();
    f.reminders.reload();
    f.settle();
    EXPECT_EQ(selected.count(), 0);
    tab.select(f.ids[1]);
    tab.select(f.ids[1]);
    EXPECT_EQ(selected.count(), 1);

    // Starting an edit fills in the title, which is the one text change; setting the same title
    // again adds none.
    tab.beginEdit(f.ids[1]);
    tab.setEditText("Call Ann");  // the title it starts with
    EXPECT_EQ(editing.count(), 1);
    EXPECT_EQ(text.count(), 1);
    tab.beginEdit(f.ids[1]);
    EXPECT_EQ(editing.count(), 1);
    EXPECT_EQ(selected.count(), 1);
    tab.dropEdit();
    // Nothing is left to drop the second time, so the count is two: one for the start and one for
    // the end.
    tab.dropEdit();
    EXPECT_EQ(editing.count(), 2);

    f.model().search().setQuery("Pay");
    f.model().search().setQuery("Pay");
    EXPECT_EQ(query.count(), 1);
    EXPECT_EQ(f.model().search().query(), "Pay");
}
