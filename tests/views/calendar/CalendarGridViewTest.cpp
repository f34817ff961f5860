#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>
#include <ostream>

#include "support/qt/PaletteFixture.h"
#include "views/calendar/CalendarGridView.h"
#include "views/calendar/CalendarTestEvents.h"
#include "views/calendar/SelectedEventBar.h"
#include "views/calendar/WeekGridCanvas.h"
#include "views/calendar/WeekGridHeader.h"

namespace palettetest {
namespace {

using namespace calendartest;

struct Grid {
    Grid() {
        // Weeks start on Sunday.
        QLocale::setDefault(usEnglish);
        f.calendar.setTimeZoneID("Europe/Dublin");
        f.calendar.setAccounts({"ann@example.org"});
        view.resize(700, 420);
    }
    void show(const QList<CalendarEvent>& events) {
        f.calendar.setEvents(events);
        view.setEvents(f.model().calendarTab().events());
        view.show();
        QCoreApplication::processEvents();
    }
    QPoint centreOf(const QString& id) {
        const std::optional<QRectF> frame = view.canvas().blockRect(id);
        EXPECT_TRUE(frame) << id.toStdString();
        return frame ? frame->center().toPoint() : QPoint();
    }

    PaletteFixture f;
    CalendarGridView view{f.model().calendarTab(), f.calendar, f.clock, 40, usEnglish};
};

TEST(CalendarGridViewTest, OverlappingBlocksShareTheColumnAndClicksSelectOrJoin) {
    Grid g;
    CalendarEvent review = meeting("review", at(3, 9, 30), 60);
    review.meeting = MeetingLink{QUrl("https://meet.google.com/abc-defg-hij"), MeetingLink::Provider::meet};
    g.show({meeting("standup", at(3, 9), 60), review});
    const QRectF standup = *g.view.canvas().blockRect("standup");
    const QRectF other = *g.view.canvas().blockRect("review");
    EXPECT_NEAR(standup.width(), other.width(), 0.01);
    EXPECT_LT(standup.right(), other.left());
    EXPECT_EQ(standup.top(), 360);

    QTest::mouseClick(&g.view.canvas(), Qt::LeftButton, {}, g.centreOf("standup"));
    EXPECT_EQ(g.f.model().calendarTab().selectedEventID(), QString("standup"));
    EXPECT_FALSE(g.f.model().calendarTab().eventSelectionByUser());  // a click does not scroll
    QTest::mouseClick(&g.view.canvas(), Qt::LeftButton, {}, g.centreOf("review"));
    QTest::mouseDClick(&g.view.canvas(), Qt::LeftButton, {}, g.centreOf("review"));
    EXPECT_EQ(g.f.model().calendarTab().selectedEventID(), QString("review"));
    EXPECT_EQ(g.f.commandNames(), QStringList({"joinMeeting", "hide"}));

    // A click beside the blocks changes nothing.
    QTest::mouseClick(&g.view.canvas(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(g.f.model().calendarTab().selectedEventID(), QString("review"));
}

TEST(CalendarGridViewTest, AllDayRowOnlyWithAllDayEventsAndAtMostTwoChipsADay) {
    Grid g;
    g.show({meeting("standup", at(3, 9), 30)});
    EXPECT_FALSE(g.view.allDayRow().isVisible());
    QList<CalendarEvent> events;
    for (int i = 0; i < 5; ++i) events.append(meeting(QString("holiday%1").arg(i), at(4, 0), 24 * 60, true));
    g.show(events);
    EXPECT_TRUE(g.view.allDayRow().isVisible());
    const QRectF area = g.view.canvas().gridArea();
    const double column = area.width() / 7;
    // Wednesday is the fourth column of a week that starts on Sunday.
    const QPointF firstChip(area.left() + 3.5 * column, 8);
    ASSERT_TRUE(g.view.allDayRow().chipAt(firstChip));
    EXPECT_EQ(g.view.allDayRow().chipAt(firstChip)->id, "holiday0");
    EXPECT_FALSE(g.view.allDayRow().chipAt(firstChip + QPointF(0, 2 * 18)));  // "+3 more" is no chip
    QTest::mouseClick(&g.view.allDayRow(), Qt::LeftButton, {}, firstChip.toPoint());
    EXPECT_EQ(g.f.model().calendarTab().selectedEventID(), QString("holiday0"));
}

TEST(CalendarGridViewTest, ScrollsToTheFocusAndToEventsTheKeysSelect) {
    Grid g;
    const QList<CalendarEvent> events{meeting("early", at(3, 6, 30), 30), meeting("late", at(5, 13), 30)};
    g.show(events);
    g.view.setFocusTime(at(3, 11, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(g.view.topHour(), 10);
    g.view.setFocusTime(std::nullopt);
    g.f.calendar.setWeekOffset(1);   // another week: its earliest event, less one
    g.f.calendar.setEvents(events);  // paging shows the week's cached events: none were fetched
    g.view.setEvents(g.f.model().calendarTab().events());
    QCoreApplication::processEvents();
    EXPECT_EQ(g.view.topHour(), 5);
    g.f.model().calendarTab().selectByKey(QString("late"));
    EXPECT_EQ(g.view.topHour(), 12);
}

TEST(CalendarGridViewTest, TheBarSumsUpTheSelectedEvent) {
    Grid g;
    CalendarEvent call = meeting("Design review", at(2, 9), 60);
    call.meeting = MeetingLink{QUrl("https://zoom.us/j/123"), MeetingLink::Provider::zoom};
    CalendarEvent page = meeting("Lunch", at(2, 12), 60);
    page.pageURL = QUrl("https://calendar.google.com/event?eid=x");
    g.show({call, page, meeting("Focus", at(2, 14), 60)});
    EXPECT_FALSE(g.view.selectedEventBar().isVisible());
    g.f.model().calendarTab().select(QString("Design review"));
    SelectedEventBar& bar = g.view.selectedEventBar();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.subtitle(), "Mon 9:00 AM \u2013 10:00 AM \u00b7 Work \u00b7 ann@example.org");
    ASSERT_TRUE(bar.actionButton());
    EXPECT_EQ(bar.actionButton()->text(), "Join Zoom");
    EXPECT_EQ(bar.actionButton()->toolTip(), "Opens in Zoom");
    bar.actionButton()->click();
    EXPECT_EQ(g.f.commandNames(), QStringList({"joinMeeting", "hide"}));

    g.f.calendar.setSecondaryTimeZoneID("America/New_York");
    EXPECT_EQ(bar.subtitle(),
              "Mon 9:00 AM \u2013 10:00 AM \u00b7 4:00 AM EST \u00b7 Work \u00b7 ann@example.org");
    g.f.model().calendarTab().select(QString("Lunch"));
    EXPECT_EQ(bar.actionButton()->text(), "Open in Calendar");
    g.f.model().calendarTab().select(QString("Focus"));
    EXPECT_FALSE(bar.actionButton());
}

TEST(CalendarGridViewTest, TheSecondZoneWidensTheGutterAndLabelsEachHourTwice) {
    Grid g;
    g.show({});
    EXPECT_EQ(g.view.canvas().gridArea().left(), 46);
    EXPECT_EQ(g.view.canvas().hourLabels(false).mid(0, 3), QStringList({"", "1 AM", "2 AM"}));
    g.f.calendar.setSecondaryTimeZoneID("Asia/Kolkata");
    EXPECT_EQ(g.view.canvas().gridArea().left(), 84);
    EXPECT_EQ(g.view.canvas().hourLabels(true).mid(0, 2), QStringList({"", "6 AM"}));
    g.f.calendar.setSecondaryTimeZoneID("Europe/Dublin");  // the display zone itself: none
    EXPECT_EQ(g.view.canvas().gridArea().left(), 46);
}

}  // namespace
}  // namespace palettetest
