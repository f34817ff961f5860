#include <gtest/gtest.h>
#include <ostream>

#include "views/calendar/CalendarTestEvents.h"
#include "views/calendar/EventRow.h"

namespace stashwell {
namespace {

using namespace calendartest;

TEST(EventRowTest, BadgeFadingAndDetail) {
    const DisplayCalendar calendar{dublin, usEnglish};
    CalendarEvent call = meeting("Standup", at(2, 9, 30), 30);
    call.meeting = MeetingLink{QUrl("https://zoom.us/j/1"), MeetingLink::Provider::zoom};
    EventRow row(call, false, calendar, at(2, 9, 29).addSecs(30));
    EXPECT_EQ(row.detailText(), "9:30 AM \u2013 10:00 AM  Zoom");
    EXPECT_EQ(row.badgeText(), QString("in 1 min"));
    row.setNow(at(2, 9, 30));
    EXPECT_EQ(row.badgeText(), QString("Now"));
    row.setNow(at(2, 10, 0));
    EXPECT_FALSE(row.badgeText());
    EXPECT_TRUE(row.isDimmed());
    row.setSelected(true);
    EXPECT_FALSE(row.isDimmed());
    EXPECT_TRUE(row.accessibleName().startsWith("Standup, 9:30 AM"));
}

}  // namespace
}  // namespace stashwell
