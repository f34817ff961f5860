#include <gtest/gtest.h>
#include <ostream>

#include "calendar/GoogleCalendarService.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKeychain.h"
#include "platform/fake/FakeUserDefaults.h"
#include "support/qt/OfflineGoogle.h"
#include "views/calendar/CalendarTestEvents.h"
#include "views/calendar/CalendarTexts.h"

namespace stashwell {
namespace {

using namespace calendartest;

const QTimeZone tokyo("Asia/Tokyo");
const DisplayCalendar usInDublin{dublin, QLocale(QLocale::English, QLocale::UnitedStates)};
const DisplayCalendar britishInDublin{dublin, QLocale(QLocale::English, QLocale::UnitedKingdom)};

// Tuesday 3 March 2026, 10:00 in Dublin (UTC in winter).
const QDateTime morning(QDate(2026, 3, 3), QTime(10, 0), dublin);

TEST(CalendarTextsTest, TheTimeRangeIsInTheDisplayZoneWithAPinnedFormat) {
    const CalendarEvent event = meeting("a", morning, 30);
    EXPECT_EQ(eventTimeRangeText(event, usInDublin), "10:00 AM \u2013 10:30 AM");
    EXPECT_EQ(eventTimeRangeText(event, britishInDublin), "10:00 \u2013 10:30");
    // Nine hours ahead of Dublin, the same meeting is evening.
    EXPECT_EQ(eventTimeRangeText(event, {tokyo, britishInDublin.locale}), "19:00 \u2013 19:30");
    CalendarEvent allDay = event;
    allDay.isAllDay = true;
    EXPECT_EQ(eventTimeRangeText(allDay, usInDublin), "All day");
}

TEST(CalendarTextsTest, CountdownBadges) {
    struct Case {
        qint64 secondsUntilStart;
        std::optional<QString> badge;
    } cases[] = {
        {30, "in 1 min"},
        {60, "in 1 min"},
        {59 * 60, "in 59 min"},
        {60 * 60, "in 1 h"},
        {61 * 60, "in 1 h 1 min"},
        {120 * 60, "in 2 h"},
        {150 * 60, "in 2 h 30 min"},
        {179 * 60, "in 2 h 59 min"},
        {180 * 60, "in 3 h"},
        {200 * 60, "in 3 h"},
        {0, "Now"},
        {-10 * 60, "Now"},
    };
    for (const Case& c : cases) {
        const CalendarEvent event = meeting("a", morning.addSecs(c.secondsUntilStart), 30);
        EXPECT_EQ(eventCountdownText(event, morning, usInDublin), c.badge) << c.secondsUntilStart;
    }
    // Over, tomorrow, yesterday's still running, all day: no badge.
    EXPECT_EQ(eventCountdownText(meeting("over", morning.addSecs(-3600), 60), morning, usInDublin),
              std::nullopt);
    EXPECT_EQ(eventCountdownText(meeting("tomorrow", morning.addDays(1), 30), morning, usInDublin),
              std::nullopt);
    EXPECT_EQ(eventCountdownText(meeting("long", morning.addDays(-1), 26 * 60), morning, usInDublin),
              std::nullopt);
    CalendarEvent allDay = meeting("allday", morning.addSecs(-3600), 24 * 60);
    allDay.isAllDay = true;
    EXPECT_EQ(eventCountdownText(allDay, morning, usInDublin), std::nullopt);
}

TEST(CalendarTextsTest, RelativeDaysFollowTheDisplayZone) {
    EXPECT_EQ(relativeDayLabel(morning, morning, usInDublin), "Today");
    EXPECT_EQ(relativeDayLabel(morning.addDays(1), morning, usInDublin), "Tomorrow");
    EXPECT_EQ(relativeDayLabel(morning.addDays(-1), morning, usInDublin), "Yesterday");
    EXPECT_EQ(relativeDayLabel(morning.addDays(2), morning, usInDublin), "Thursday, Mar 5");
    EXPECT_EQ(relativeDayLabel(morning.addDays(2), morning, britishInDublin), "Thursday 5 Mar");
    // 23:30 in Dublin is already tomorrow in Tokyo.
    const QDateTime late(QDate(2026, 3, 3), QTime(23, 30), dublin);
    EXPECT_EQ(relativeDayLabel(late, morning, usInDublin), "Today");
    EXPECT_EQ(relativeDayLabel(late, morning, {tokyo, usInDublin.locale}), "Tomorrow");
}

TEST(CalendarTextsTest, EventsGroupByTheirStartDayInOrder) {
    const CalendarEvent monday = meeting("monday", morning.addDays(-1), 30);
    const CalendarEvent late = meeting("late", QDateTime(QDate(2026, 3, 3), QTime(23, 30), dublin), 120);
    const QList<DaySection> sections = eventsByDay(
        {meeting("t1", morning, 30), late, monday, meeting("t2", morning.addSecs(3600), 30)}, usInDublin);
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].day, QDateTime(QDate(2026, 3, 2), QTime(0, 0), dublin));
    EXPECT_EQ(sections[0].events, QList<CalendarEvent>({monday}));
    QStringList tuesday;
    for (const CalendarEvent& event : sections[1].events) tuesday.append(event.id);
    EXPECT_EQ(tuesday, QStringList({"t1", "late", "t2"}));
    EXPECT_TRUE(eventsByDay({}, usInDublin).isEmpty());
}

TEST(CalendarTextsTest, TheEmptyListNamesTheQueryOrTheWeek) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FakeUserDefaults defaults;
    FakeKeychain keychain;
    FakeClock clock;
    clock.wallStart_ = morning.addSecs(-qint64(clock.uptime()));
    testsupport::OfflineGoogle google;
    GoogleCalendarService calendar(google.backends(keychain, defaults, clock));
    calendar.setTimeZoneID("Europe/Dublin");
    const std::pair<int, QString> weeks[] = {{0, "No meetings this week"},
                                             {1, "No meetings next week"},
                                             {-1, "No meetings last week"},
                                             {2, "No meetings Mar 15 \u2013 Mar 21"},
                                             {-2, "No meetings Feb 15 \u2013 Feb 21"}};
    for (const auto& [offset, text] : weeks) {
        calendar.setWeekOffset(offset);
        EXPECT_EQ(emptyListMessage("", calendar), text) << offset;
    }
    EXPECT_EQ(emptyListMessage("standup", calendar), "No meetings match \u201cstandup\u201d");
}

TEST(CalendarTextsTest, JoinHelpNamesWhereTheCallOpens) {
    const QString account = "ann@example.org";
    const auto link = [](MeetingLink::Provider provider) { return MeetingLink{QUrl("https://x"), provider}; };
    EXPECT_EQ(joinHelpText(link(MeetingLink::Provider::meet), account, QString("Work")),
              "Opens in Chrome, profile \u201cWork\u201d, as ann@example.org");
    EXPECT_EQ(joinHelpText(link(MeetingLink::Provider::meet), account, std::nullopt),
              "Opens in your browser as ann@example.org");
    EXPECT_EQ(joinHelpText(link(MeetingLink::Provider::zoom), account, std::nullopt),
              "Opens in the Zoom app");
    EXPECT_EQ(joinHelpText(link(MeetingLink::Provider::teams), account, std::nullopt),
              "Opens in Microsoft Teams");
    EXPECT_EQ(joinHelpText(link(MeetingLink::Provider::webex), account, std::nullopt),
              "Opens in your browser");
    EXPECT_EQ(joinHelpText(link(MeetingLink::Provider::other), account, std::nullopt),
              "Opens in your browser");
    EXPECT_EQ(joinTooltip(link(MeetingLink::Provider::meet), std::nullopt), "Opens in your browser");
    EXPECT_EQ(joinTooltip(link(MeetingLink::Provider::zoom), std::nullopt), "Opens in Zoom");
}

}  // namespace
}  // namespace stashwell
