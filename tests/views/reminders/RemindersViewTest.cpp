#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

#include "support/qt/PaletteFixture.h"
#include "support/qt/RealSize.h"
#include "views/reminders/ReminderRow.h"
#include "views/reminders/RemindersEntryRow.h"
#include "views/reminders/RemindersView.h"

namespace palettetest {
namespace {

struct RemindersViewTest : ::testing::Test {
    RemindersViewTest() {
        f.model().search().setScope(PaletteScope::reminders);
        view.resize(760, 360);
        view.show();
    }
    QStringList titlesShown() const {
        QStringList titles;
        for (const ReminderRow* row : view.rows()) titles.append(row->accessibleName());
        return titles;
    }
    PaletteFixture f;
    RemindersView view{f.model().remindersTab(), f.reminders, f.model().search(), f.clock};
};

TEST_F(RemindersViewTest, APromptUntilConnected) {
    EXPECT_TRUE(view.showsPrompt());
    auto* button = view.findChild<QPushButton*>(QStringLiteral("remindersPromptButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), "Connect Reminders");
    button->click();
    EXPECT_EQ(f.remindersStore.accessRequests, 1);
    f.remindersStore.storedLists = {{"inbox", "Inbox", std::nullopt}};
    QSignalSpy entryFocus(&view, &RemindersView::entryFocusRequested);
    f.remindersStore.answerAccess(true);
    f.settle();
    EXPECT_FALSE(view.showsPrompt());
    EXPECT_EQ(view.countShown(), "0");
    EXPECT_EQ(view.listTitleShown(), "Inbox");
    // What the person types next is a new reminder.
    EXPECT_EQ(entryFocus.count(), 1);
}

TEST_F(RemindersViewTest, RowsCountAndEntry) {
    f.grantReminders();
    const QString milk = *f.reminders.add("Buy milk");
    f.reminders.add("Call Ann");
    f.settle();
    EXPECT_EQ(titlesShown(), QStringList({"Buy milk", "Call Ann"}));
    EXPECT_EQ(view.countShown(), "2");

    f.reminders.toggleDone(milk);
    EXPECT_EQ(view.countShown(), "1");
    EXPECT_EQ(titlesShown(), QStringList({"Buy milk", "Call Ann"})) << "a done reminder stays a moment";
    f.settle(RemindersService::lingerSeconds);
    EXPECT_EQ(titlesShown(), QStringList({"Call Ann"}));

    struct {
        QString query;
        QString entry;
    } cases[] = {{"", ""}, {" \t ", ""}, {"\n\n", ""}, {" Water plants ", "Water plants"}};
    for (const auto& c : cases) {
        f.model().search().setQuery(c.query);
        EXPECT_EQ(view.entryRow()->typed(), c.entry) << c.query.toStdString();
    }
    view.entryRow()->click();
    f.settle();
    EXPECT_EQ(titlesShown(), QStringList({"Call Ann", "Water plants"}));
    const qint64 focus = f.model().searchFocusToken();
    view.entryRow()->click();  // nothing typed: back to the search field
    EXPECT_EQ(f.model().searchFocusToken(), focus + 1);
}

TEST_F(RemindersViewTest, ChoosingAListAndTheError) {
    f.remindersStore.access = RemindersStore::Authorization::granted;
    f.remindersStore.storedLists = {{"work", "Work", QColor(Qt::blue)}, {"home", "Home", std::nullopt}};
    f.reminders.start();
    f.settle();
    EXPECT_EQ(view.listTitleShown(), QStringLiteral("Work ⌄")) << "no list chosen: the store's first";
    auto* menu = view.findChild<QToolButton*>(QStringLiteral("remindersListMenu"))->menu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Home");
    menu->actions()[0]->trigger();
    f.settle();
    EXPECT_EQ(view.listTitleShown(), QStringLiteral("Home ⌄"));
    EXPECT_EQ(f.defaults.stringValue(RemindersService::listKey), "home");

    f.remindersStore.failure = PlatformError{QStringLiteral("read-only")};
    f.reminders.add("Anything");
    EXPECT_TRUE(view.errorShown().contains("Couldn't add the reminder.")) << view.errorShown().toStdString();
}

TEST_F(RemindersViewTest, OpenRemindersSaysWhyNothingOpened) {
    f.grantReminders();
    f.settle();
    auto* open = view.findChild<QPushButton*>(QStringLiteral("openReminders"));
    ASSERT_TRUE(open);
    open->click();
    EXPECT_EQ(f.remindersStore.applicationOpenings, 1);
    EXPECT_EQ(view.errorShown(), QString()) << "an opened folder needs no word";

    f.remindersStore.openingFailure = PlatformError{QStringLiteral("no application opens the folder")};
    f.remindersStore.folder = QStringLiteral("/home/ann/.local/share/Stashwell/Reminders");
    open->click();
    EXPECT_EQ(view.errorShown(),
              "⚠ Nothing on this computer opens folders, so the reminders can't be shown in another app. "
              "They are in /home/ann/.local/share/Stashwell/Reminders.");
}

// xdg-open there but nothing behind it that opens folders: its late answer
// is said as a missing opener is.
TEST_F(RemindersViewTest, OpenRemindersSaysWhyWhenTheOpenerFailsLater) {
    f.grantReminders();
    f.settle();
    auto* open = view.findChild<QPushButton*>(QStringLiteral("openReminders"));
    ASSERT_TRUE(open);
    f.remindersStore.folder = QStringLiteral("/home/ann/.local/share/Stashwell/Reminders");
    open->click();
    EXPECT_EQ(view.errorShown(), QString());
    f.remindersStore.failOpeningLater(
        PlatformError{QStringLiteral("xdg-open could not open it (exit status 3)"), 3});
    EXPECT_EQ(view.errorShown(),
              "⚠ Nothing on this computer opens folders, so the reminders can't be shown in another app. "
              "They are in /home/ann/.local/share/Stashwell/Reminders.");
}

TEST_F(RemindersViewTest, NoticesOfAMissingListAndUnreadableReminders) {
    f.grantReminders();
    f.settle();
    EXPECT_EQ(view.noticeShown(), QString());
    f.defaults.setValue(RemindersService::listKey, QStringLiteral("work"));
    f.remindersStore.unreadable.insert(QStringLiteral("inbox"), 1);
    f.reminders.reload();
    f.settle();
    EXPECT_EQ(
        view.noticeShown(),
        "The list “work” is no longer in the reminders folder. Showing “Inbox”; new reminders go there.\n"
        "A reminder in this list could not be read; its file is left as it is.");
    auto* notice = view.findChild<QLabel*>(QStringLiteral("remindersNotice"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->accessibleName(), view.noticeShown());
    f.remindersStore.unreadable.clear();
    f.defaults.setValue(RemindersService::listKey, QStringLiteral("inbox"));
    f.reminders.reload();
    f.settle();
    EXPECT_EQ(view.noticeShown(), QString());
}

TEST_F(RemindersViewTest, RenamingInTheRow) {
    f.grantReminders();
    const QString milk = *f.reminders.add("Buy milk");
    f.settle();
    ASSERT_EQ(view.rows().size(), 1u);
    ReminderRow* row = view.rows()[0];
    QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(200, ReminderRow::height / 2));
    EXPECT_EQ(f.model().remindersTab().editingID(), milk);
    auto* field = row->findChild<QLineEdit*>(QStringLiteral("reminderRenameField"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Buy milk");
    field->selectAll();
    QTest::keyClicks(field, "Buy oat milk");
    QTest::keyClick(field, Qt::Key_Return);
    f.settle();
    EXPECT_FALSE(f.model().remindersTab().editingID());
    EXPECT_EQ(f.reminders.items()[0].title, "Buy oat milk");
    EXPECT_FALSE(view.rows()[0]->isEditing());
}

TEST_F(RemindersViewTest, DueDatesAndTheCircle) {
    f.grantReminders();
    const QDateTime now = f.clock.now();
    f.remindersStore.reminders = {
        {"inbox", {"late", "Late", false, now.addDays(-1), std::nullopt}},
        {"inbox", {"", "", false, std::nullopt, std::nullopt}},
    };
    f.reminders.reload();
    f.settle();
    ASSERT_EQ(view.rows().size(), 2u);
    EXPECT_EQ(view.rows()[1]->accessibleName(), "Untitled");
    auto* circle = view.rows()[0]->findChild<CompletionCircle*>();
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->accessibleName(), "Mark done");
    QTest::mouseClick(circle, Qt::LeftButton, {}, QPoint(11, 11));
    EXPECT_EQ(f.model().remindersTab().selectedID(), "late");
    EXPECT_TRUE(f.reminders.items()[0].isDone);
    EXPECT_EQ(circle->accessibleName(), "Completed. Mark not done");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ReminderRow::dueText(QDate(2026, 12, 15)), "Dec 15");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ReminderRow::dueText(QDate(2026, 12, 15)), "15 Dez.");
    QLocale::setDefault(QLocale::c());
}

// Red only for an open reminder whose due moment has passed: never for a
// due time that could not be read, however the comparison would go.
TEST_F(RemindersViewTest, OnlyAPassedDueTimeIsOverdue) {
    f.grantReminders();
    const QDateTime now = f.clock.now();
    f.remindersStore.reminders = {
        {"inbox", {"late", "Late", false, now.addDays(-1), std::nullopt}},
        {"inbox", {"soon", "Soon", false, now.addDays(200), std::nullopt}},
        {"inbox", {"unreadable", "Unreadable", false, QDateTime(), std::nullopt}},
        {"inbox", {"none", "None", false, std::nullopt, std::nullopt}},
    };
    f.reminders.reload();
    f.settle();
    std::map<std::string, bool> overdue;
    for (const ReminderRow* row : view.rows()) overdue[row->item().id.toStdString()] = row->isOverdue();
    const std::map<std::string, bool> expected = {
        {"late", true}, {"soon", false}, {"unreadable", false}, {"none", false}};
    EXPECT_EQ(overdue, expected);
    // Done, the passed one is no longer overdue.
    for (ReminderRow* row : view.rows()) {
        if (row->item().id != "late") continue;
        QTest::mouseClick(row->findChild<CompletionCircle*>(), Qt::LeftButton, {}, QPoint(11, 11));
        EXPECT_TRUE(row->item().isDone);
        EXPECT_FALSE(row->isOverdue());
    }
}

TEST(RemindersViewAtRealSizeTest, TheInvitationShowsItsWholeMessageInThePanel) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        PaletteFixture f;
        PanelAtRealSize shown(f.model(), f.viewServices(), dark);
        f.show();
        f.model().search().setScope(PaletteScope::reminders);
        f.settle();
        PanelAtRealSize::settle();
        auto* view = shown.panel->findChild<RemindersView*>();
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->isVisible());
        ASSERT_TRUE(view->showsPrompt());
        auto* message = view->findChild<QLabel*>(QStringLiteral("remindersPromptMessage"));
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->text().endsWith("calendar sync tools on this computer can share."));
        EXPECT_EQ(cutTexts(*view), QStringList());
        EXPECT_EQ(overlappingChildren(*message->parentWidget()), QStringList());
    }
}

}  // namespace
}  // namespace palettetest
