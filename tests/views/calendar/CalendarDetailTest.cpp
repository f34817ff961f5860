#include <QPushButton>

#include <gtest/gtest.h>
#include <ostream>

#include "foundation/PreferenceKeys.h"
#include "support/qt/PaletteFixture.h"
#include "views/calendar/CalendarDetail.h"
#include "views/calendar/CalendarTestEvents.h"
#include "views/calendar/DisplayCalendar.h"

namespace palettetest {
namespace {

using namespace calendartest;

TEST(CalendarDetailTest, TheLocationHidesOnlyWhenItRepeatsTheCallsHost) {
    const auto with = [](const QString& url, const QString& location) {
        CalendarEvent event = meeting("a", QDateTime(), 30);
        event.meeting = MeetingLink{QUrl(url), MeetingLink::Provider::zoom};
        event.location = location;
        return CalendarDetail::showsLocation(event);
    };
    EXPECT_FALSE(with("https://zoom.us/j/123", "https://zoom.us/j/123"));
    EXPECT_FALSE(with("https://zoom.us/j/123", "https://ZOOM.US/j/123"));  // hosts compare without case
    EXPECT_TRUE(with("https://zoom.us/j/123", "Room 4-B"));
    // A link without a host never hides a location, not even one with "-".
    EXPECT_TRUE(with("mailto:room", "Room 4-B"));
    EXPECT_TRUE(with("", "Level 2 - Atrium"));
    CalendarEvent noCall = meeting("b", QDateTime(), 30);
    noCall.location = "zoom.us";
    EXPECT_TRUE(CalendarDetail::showsLocation(noCall));
}

// The countdown keeps up only while it is on screen: a hidden palette's
// calendar sets no timer (it would wake the program every 30 s), and shown
// again it tells the time as it is at once.
TEST(CalendarDetailTest, TheCountdownKeepsUpOnlyWhileShown) {
    QLocale::setDefault(usEnglish);
    PaletteFixture f;
    f.calendar.setTimeZoneID("Europe/Dublin");
    f.calendar.setEvents({meeting("Design review", f.clock.now().addSecs(45 * 60), 30)});
    f.model().calendarTab().select(QString("Design review"));
    const int pending = f.clock.pending();

    CalendarDetail detail(f.model().calendarTab(), f.calendar, f.clock, usEnglish);
    EXPECT_EQ(f.clock.pending(), pending) << "a hidden detail keeps a timer";
    detail.show();
    EXPECT_EQ(f.clock.pending(), pending + 1);
    EXPECT_EQ(detail.text("detailCountdown"), "in 45 min");
    f.clock.advance(10 * 60);
    EXPECT_EQ(detail.text("detailCountdown"), "in 35 min");

    const int shown = f.clock.pending();
    detail.hide();
    EXPECT_EQ(f.clock.pending(), shown - 1) << "a hidden detail keeps a timer";
    f.clock.advance(10 * 60);
    detail.show();
    EXPECT_EQ(detail.text("detailCountdown"), "in 25 min");
}

TEST(CalendarDetailTest, ShowsTheSelectedEventWithItsJoinAndDetails) {
    QLocale::setDefault(usEnglish);
    PaletteFixture f;
    f.calendar.setTimeZoneID("Europe/Dublin");
    const QDateTime now = f.clock.now();
    CalendarEvent call = meeting("Design review", now.addSecs(45 * 60), 30);
    call.meeting = MeetingLink{QUrl("https://meet.google.com/abc-defg-hij"), MeetingLink::Provider::meet};
    call.attendeeCount = 1;
    call.organizer = "bo@example.org";
    call.location = "https://meet.google.com/abc-defg-hij";
    call.notes = "Agenda: the week grid";
    CalendarEvent page = meeting("Lunch", now.addDays(1), 60);
    page.pageURL = QUrl("https://calendar.google.com/event?eid=x");
    page.attendeeCount = 4;
    f.calendar.setEvents({call, page, meeting("Focus", now.addDays(2), 60)});
    f.calendar.profileName = "Work";

    CalendarDetail detail(f.model().calendarTab(), f.calendar, f.clock, usEnglish);
    detail.resize(400, 420);
    detail.show();
    EXPECT_TRUE(detail.isEmpty());
    f.model().calendarTab().select(QString("Design review"));
    const DisplayCalendar inDublin{dublin, usEnglish};
    EXPECT_EQ(detail.text("detailTime"),
              "Today \u00b7 " + inDublin.time(call.start) + " \u2013 " + inDublin.time(call.end));
    EXPECT_EQ(detail.text("detailCountdown"), "in 45 min");
    EXPECT_EQ(detail.text("detailOrganizer"), "Organised by bo@example.org");
    EXPECT_EQ(detail.text("detailGuests"), "1 guest");
    EXPECT_EQ(detail.text("detailLocation"), "");  // only the call link again
    EXPECT_EQ(detail.text("detailNotes"), "Agenda: the week grid");
    ASSERT_TRUE(detail.actionButton());
    EXPECT_EQ(detail.actionButton()->text(), "Join Google Meet");
    EXPECT_EQ(detail.text("detailHelp"), "Opens in Chrome, profile \u201cWork\u201d, as ann@example.org");
    f.prefs.set(pref::calendarChromeProfiles, false);
    f.clock.advance(30);  // the pane's next redraw
    EXPECT_EQ(detail.text("detailHelp"), "Opens in your browser as ann@example.org");
    detail.actionButton()->click();
    EXPECT_EQ(f.commandNames(), QStringList({"joinMeeting", "hide"}));

    f.model().calendarTab().select(QString("Lunch"));
    EXPECT_EQ(detail.text("detailTime").left(11), "Tomorrow \u00b7 ");
    EXPECT_EQ(detail.actionButton()->text(), "Open in Google Calendar");
    EXPECT_EQ(detail.text("detailHelp"), "No video call link in this event.");
    EXPECT_EQ(detail.text("detailGuests"), "4 guests");
    f.model().calendarTab().select(QString("Focus"));
    EXPECT_FALSE(detail.actionButton());
    f.model().calendarTab().select(std::nullopt);
    EXPECT_TRUE(detail.isEmpty());
}

}  // namespace
}  // namespace palettetest
