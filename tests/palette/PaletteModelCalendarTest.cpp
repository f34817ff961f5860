#include <gtest/gtest.h>

#include "support/qt/PaletteFixture.h"

using namespace palettetest;

namespace {

CalendarEvent event(const QString& id, const QDateTime& end, bool allDay = false) {
    CalendarEvent e;
    e.id = id;
    e.title = "Event " + id;
    e.start = end.addSecs(-1800);
    e.end = end;
    e.isAllDay = allDay;
    e.calendarName = "Work";
    e.account = "ann@example.org";
    return e;
}

struct CalendarScope : PaletteFixture {
    CalendarScope() {
        const QDateTime now = clock.now();
        CalendarEvent allDay = event("allday", now.addSecs(36000), true);
        CalendarEvent over = event("over", now.addSecs(-600));
        CalendarEvent next = event("next", now.addSecs(1200));
        next.title = "Standup with Bo";
        next.meeting = MeetingLink{QUrl("https://zoom.us/j/123"), MeetingLink::Provider::zoom};
        CalendarEvent later = event("later", now.addSecs(7200));
        later.account = "Bo.Chen@Example.org";
        later.organizer = "Carol Diaz";
        later.pageURL = QUrl("https://calendar.google.com/event?eid=later");
        CalendarEvent bare = event("bare", now.addSecs(9000));
        calendar.setAccounts({"ann@example.org", "Bo.Chen@Example.org"});
        calendar.setEvents({allDay, over, next, later, bare});
        show();
        model().search().setScope(PaletteScope::calendar);
    }
    QStringList listed() {
        QStringList ids;
        for (const CalendarEvent& e : model().calendarTab().events()) ids.append(e.id);
        return ids;
    }
};

}  // namespace

TEST(PaletteModelCalendarTest, TheQueryFiltersTitlesCalendarsAccountsAndOrganizers) {
    const struct {
        const char* query;
        QStringList ids;
    } cases[] = {
        {"", {"allday", "over", "next", "later", "bare"}},
        {"  STANDUP ", {"next"}},
        {"carol", {"later"}},
        {"bo.chen@example", {"later"}},  // the stored account has capitals
        {"BO.CHEN", {"later"}},
        {"work", {"allday", "over", "next", "later", "bare"}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        CalendarScope f;
        f.model().search().setQuery(c.query);
        EXPECT_EQ(f.listed(), c.ids);
    }
}

TEST(PaletteModelCalendarTest, TheSelectionStartsOnTheRunningOrNextTimedEvent) {
    CalendarScope f;
    EXPECT_EQ(f.model().calendarTab().selectedEventID(), QString("next"));
    EXPECT_FALSE(f.model().calendarTab().eventSelectionByUser());

    CalendarScope g;
    const QDateTime now = g.clock.now();
    g.calendar.setEvents({event("a", now.addSecs(-100)), event("b", now.addSecs(-50))});
    g.settle();
    EXPECT_EQ(g.model().calendarTab().selectedEventID(), QString("a"));
}

TEST(PaletteModelCalendarTest, KeysOfTheScope) {
    CalendarScope f;
    f.press("down");
    EXPECT_EQ(f.model().calendarTab().selectedEventID(), QString("later"));
    EXPECT_TRUE(f.model().calendarTab().eventSelectionByUser());
    f.press("ctrl+down");
    EXPECT_EQ(f.model().calendarTab().selectedEventID(), QString("bare"));
    f.press("down");
    EXPECT_EQ(f.model().calendarTab().selectedEventID(), QString("bare"));
    f.press("ctrl+up");
    EXPECT_EQ(f.model().calendarTab().selectedEventID(), QString("allday"));
    f.press("up");
    EXPECT_EQ(f.model().calendarTab().selectedEventID(), QString("allday"));
    f.press("ctrl+right");
    f.press("ctrl+right");
    EXPECT_EQ(f.calendar.weekOffset(), 2);
    f.press("ctrl+left");
    EXPECT_EQ(f.calendar.weekOffset(), 1);
    f.press("ctrl+t");
    EXPECT_EQ(f.calendar.weekOffset(), 0);
    EXPECT_TRUE(f.press("ctrl+r"));
    f.settle();
    EXPECT_EQ(f.calendar.refreshes, 1);
    EXPECT_TRUE(f.press("escape"));  // goes on to the list: hides
    EXPECT_EQ(f.commandNames(), QStringList({"hide"}));
}

TEST(PaletteModelCalendarTest, ReturnJoinsOrConnects) {
    CalendarScope f;
    f.press("return");
    ASSERT_EQ(f.commandNames(), QStringList({"joinMeeting", "hide"}));
    const auto& join = std::get<command::JoinMeeting>(f.commands[0]);
    EXPECT_EQ(join.link.provider, MeetingLink::Provider::zoom);
    EXPECT_EQ(join.account, "ann@example.org");
    EXPECT_EQ(f.timeSaved.count(TimeSavedTracker::Event::meetingJoin), 1);

    f.commands.clear();
    f.model().calendarTab().select("later");
    f.press("return");
    EXPECT_EQ(f.commandNames(), QStringList({"openCalendarPage", "hide"}));
    EXPECT_EQ(f.timeSaved.count(TimeSavedTracker::Event::meetingJoin), 1);

    f.commands.clear();
    f.model().calendarTab().select("bare");
    EXPECT_TRUE(f.press("return"));
    EXPECT_TRUE(f.commands.empty());

    PaletteFixture none;
    none.show();
    none.model().search().setScope(PaletteScope::calendar);
    none.press("return");
    EXPECT_EQ(none.model().overlay(), PaletteOverlay::settings);
    EXPECT_EQ(none.model().settings().section(), SettingsSection::calendar);

    PaletteFixture configured;
    configured.calendar.setSignInConfigured(true);
    configured.show();
    configured.model().search().setScope(PaletteScope::calendar);
    configured.press("return");
    EXPECT_EQ(configured.calendar.signIns, 1);
    EXPECT_FALSE(configured.model().overlay());
}

TEST(PaletteModelCalendarTest, CopyingALinkRecordsNothing) {
    CalendarScope f;
    f.model().calendarTab().select("later");
    f.press("ctrl+c");
    ASSERT_EQ(f.commandNames(), QStringList({"copyText"}));
    const auto& copy = std::get<command::CopyText>(f.commands[0]);
    EXPECT_EQ(copy.text, "https://calendar.google.com/event?eid=later");
    EXPECT_FALSE(copy.recordInHistory);

    f.commands.clear();
    f.model().calendarTab().select("bare");
    EXPECT_TRUE(f.press("ctrl+c"));  // an event without a link: nothing to copy
    EXPECT_TRUE(f.commands.empty());
}

TEST(PaletteModelCalendarTest, BrowserProfilesOnlyWithThePreference) {
    CalendarScope f;
    f.calendar.profileName = "Work profile";
    EXPECT_EQ(f.model().calendarTab().chromeProfileName("ann@example.org"), QString("Work profile"));
    f.prefs.set(pref::calendarChromeProfiles, false);
    EXPECT_FALSE(f.model().calendarTab().chromeProfileName("ann@example.org"));
}

TEST(PaletteModelCalendarTest, ReloadsInTheScopeRefreshAndPrefetch) {
    CalendarScope f;
    const int stale = f.calendar.staleRefreshes;
    const int prefetches = f.calendar.prefetches;
    f.model().search().reload(false);
    EXPECT_EQ(f.calendar.staleRefreshes, stale + 1);
    EXPECT_EQ(f.calendar.prefetches, prefetches + 1);
}
