#include <QSignalSpy>

#include <gtest/gtest.h>

#include "foundation/Preferences.h"
#include "palette/CalendarTab.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeUserDefaults.h"
#include "services/TimeSavedTracker.h"
#include "support/qt/FakeCalendarService.h"

namespace stashwell {
namespace {

CalendarEvent event(const QString& id, const QString& title, const QString& account = "ann@example.org") {
    CalendarEvent e;
    e.id = id;
    e.title = title;
    e.calendarName = "Work";
    e.account = account;
    return e;
}

struct Tab {
    FakeUserDefaults defaults;
    Preferences preferences{defaults};
    FakeClock clock;
    palettetest::FakeCalendarService calendar{clock};
    TimeSavedTracker timeSaved{defaults};
    CalendarTab tab{{calendar, preferences, clock, timeSaved}};
};

TEST(CalendarTabTest, TheQueryFiltersTheEventsAndSignalsOnlyChanges) {
    Tab t;
    QSignalSpy events(&t.tab, &CalendarTab::eventsChanged);
    QSignalSpy query(&t.tab, &CalendarTab::queryChanged);
    t.calendar.setEvents({event("a", "Standup"), event("b", "Design review", "Bo@Example.org")});
    EXPECT_EQ(events.count(), 1);
    t.calendar.setEvents(t.calendar.events());
    EXPECT_EQ(events.count(), 1);  // the same events: no signal

    t.tab.setQuery("  STAND ");
    EXPECT_EQ(query.count(), 1);
    ASSERT_EQ(t.tab.events().size(), 1);
    EXPECT_EQ(t.tab.events().first().id, "a");
    t.tab.setQuery("  STAND ");
    EXPECT_EQ(query.count(), 1);
    t.tab.setQuery("bo@example");  // the account, in any case
    EXPECT_EQ(t.tab.events().first().id, "b");
    t.tab.setQuery("work");  // the calendar's name
    EXPECT_EQ(t.tab.events().size(), 2);
}

TEST(CalendarTabTest, ClicksKeepTheKeyFlagAndTheSelectedEventFollowsTheFilter) {
    Tab t;
    t.calendar.setEvents({event("a", "Standup"), event("b", "Review")});
    QSignalSpy selected(&t.tab, &CalendarTab::selectedEventIDChanged);
    t.tab.selectByKey(QString("a"));
    EXPECT_TRUE(t.tab.eventSelectionByUser());
    t.tab.select(QString("b"));
    EXPECT_TRUE(t.tab.eventSelectionByUser());  // a click leaves it
    t.tab.select(QString("b"));
    EXPECT_EQ(selected.count(), 2);
    t.tab.selectAutomatically(QString("a"));
    EXPECT_FALSE(t.tab.eventSelectionByUser());
    t.tab.select(QString("b"));
    EXPECT_FALSE(t.tab.eventSelectionByUser());

    ASSERT_TRUE(t.tab.selectedEvent());
    t.tab.setQuery("standup");
    EXPECT_FALSE(t.tab.selectedEvent());  // selected but filtered out
}

TEST(CalendarTabTest, ActionsGoToThePaletteAndProfilesNeedThePreference) {
    Tab t;
    QSignalSpy commands(&t.tab, &CalendarTab::commandSent);
    QSignalSpy settings(&t.tab, &CalendarTab::settingsRequested);
    t.tab.join(event("a", "Standup"));  // no meeting and no page: nothing to open
    EXPECT_EQ(commands.count(), 0);
    CalendarEvent meeting = event("b", "Review");
    meeting.meeting = MeetingLink{QUrl("https://zoom.us/j/123"), MeetingLink::Provider::zoom};
    t.tab.join(meeting);
    ASSERT_EQ(commands.count(), 2);
    EXPECT_TRUE(std::holds_alternative<command::JoinMeeting>(commands[0][0].value<PaletteCommand>()));
    EXPECT_TRUE(std::holds_alternative<command::Hide>(commands[1][0].value<PaletteCommand>()));
    EXPECT_EQ(t.timeSaved.count(TimeSavedTracker::Event::meetingJoin), 1);
    t.tab.openSettings();
    EXPECT_EQ(settings.count(), 1);
    t.preferences.set(pref::calendarChromeProfiles, false);
    EXPECT_FALSE(t.tab.chromeProfileName("ann@example.org"));
}

}  // namespace
}  // namespace stashwell
