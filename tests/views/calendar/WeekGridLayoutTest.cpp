#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <ostream>

#include "views/calendar/CalendarTestEvents.h"
#include "views/calendar/WeekGridLayout.h"

namespace stashwell {
namespace {

using calendartest::dublin;
using calendartest::event;

constexpr double hourHeight = 40;

// Times of the week of Monday 12 January 2026 in Dublin ("tue 09:30").
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 1, 12).addDays(day), QTime(hour, minute), dublin);
}

const QDateTime monday = at(0, 0);
const QDateTime tuesday = at(1, 0);

// A block written as "id top+height lane/lanes".
QString written(const PlacedEvent& block) {
    return QStringLiteral("%1 %2+%3 %4/%5")
        .arg(block.id())
        .arg(block.top)
        .arg(block.height)
        .arg(block.lane)
        .arg(block.lanes);
}

QStringList placed(const QList<CalendarEvent>& events, const QDateTime& day = monday) {
    QStringList out;
    for (const PlacedEvent& block : WeekGridLayout::placedEvents(events, day, dublin, hourHeight))
        out << written(block);
    return out;
}

TEST(WeekGridLayoutTest, PlacesClipsAndGroupsTheEventsOfADay) {
    struct Case {
        const char* what;
        QList<CalendarEvent> events;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"nothing", {}, {}},
        {"an hour", {event("a", at(0, 9), at(0, 10))}, {"a 360+39 0/1"}},
        {"a quarter takes the minimum height", {event("a", at(0, 9), at(0, 9, 15))}, {"a 360+18 0/1"}},
        {"a zero-length event inside the day", {event("a", at(0, 9), at(0, 9))}, {"a 360+18 0/1"}},
        {"overlapping hours share a group",
         {event("a", at(0, 9), at(0, 10)), event("b", at(0, 9, 30), at(0, 10, 30))},
         {"a 360+39 0/2", "b 380+39 1/2"}},
        {"back to back events do not",
         {event("a", at(0, 9), at(0, 10)), event("b", at(0, 10), at(0, 11))},
         {"a 360+39 0/1", "b 400+39 0/1"}},
        {"short events overlap through the minimum height",
         {event("a", at(0, 9), at(0, 9, 15)), event("b", at(0, 9, 15), at(0, 9, 30))},
         {"a 360+18 0/2", "b 370+18 1/2"}},
        {"a freed lane is taken again",
         {event("A", at(0, 9), at(0, 11)), event("B", at(0, 9), at(0, 9, 30)),
          event("C", at(0, 9, 30), at(0, 10))},
         {"A 360+79 0/2", "B 360+19 1/2", "C 380+19 1/2"}},
        {"equal tops keep the order of the events",
         {event("B", at(0, 9), at(0, 9, 30)), event("A", at(0, 9), at(0, 11)),
          event("C", at(0, 9, 30), at(0, 10))},
         {"B 360+19 0/2", "A 360+79 1/2", "C 380+19 0/2"}},
        {"sorted by top",
         {event("late", at(0, 15), at(0, 16)), event("early", at(0, 8), at(0, 9))},
         {"early 320+39 0/1", "late 600+39 0/1"}},
        {"the evening part of a night event", {event("n", at(0, 22), at(1, 2))}, {"n 880+79 0/1"}},
        {"other days, touching midnight and all-day events are not placed",
         {event("yesterday", at(-1, 9), at(-1, 10)), event("endsAtMidnight", at(-1, 23), at(0, 0)),
          event("startsAtMidnight", at(1, 0), at(1, 1)), event("allDay", at(0, 0), at(1, 0), true)},
         {}},
    };
    for (const Case& c : cases) EXPECT_EQ(placed(c.events), c.expected) << c.what;
    // The morning part of the night event, on the next day.
    EXPECT_EQ(placed({event("n", at(0, 22), at(1, 2))}, tuesday), QStringList{"n 0+79 0/1"});
}

TEST(WeekGridLayoutTest, DaysWithAClockChangeMeasureElapsedTime) {
    const QTimeZone london("Europe/London");
    // 29 March 2026: the clocks go forward at 01:00, the day lasts 23 hours.
    const QDateTime springDay(QDate(2026, 3, 29), QTime(0, 0), london);
    const QList<CalendarEvent> evening{event("e", QDateTime(QDate(2026, 3, 29), QTime(22, 0), london),
                                             QDateTime(QDate(2026, 3, 30), QTime(1, 0), london))};
    const QList<PlacedEvent> blocks = WeekGridLayout::placedEvents(evening, springDay, london, hourHeight);
    ASSERT_EQ(blocks.size(), 1);
    // 22:00 is 21 hours after midnight; the day ends 23 hours after it.
    EXPECT_EQ(blocks[0].top, 21 * hourHeight);
    EXPECT_EQ(blocks[0].height, 2 * hourHeight - 1);
    // 25 October 2026: the clocks go back, the last hour lies below 24 hours.
    const QDateTime autumnDay(QDate(2026, 10, 25), QTime(0, 0), london);
    const QDateTime lateEvening(QDate(2026, 10, 25), QTime(23, 30), london);
    EXPECT_EQ(WeekGridLayout::yOfTime(lateEvening, autumnDay, hourHeight), 24.5 * hourHeight);
}

TEST(WeekGridLayoutTest, BlockFramesShareTheColumnByLane) {
    struct Case {
        PlacedEvent block;
        int day;
        double columnWidth;
        QRectF expected;
    };
    const Case cases[] = {
        {{{}, 360, 39, 0, 1}, 2, 100, QRectF(201.5, 360, 97, 39)},
        {{{}, 360, 39, 0, 2}, 0, 100, QRectF(1.5, 360, 47, 39)},
        {{{}, 380, 39, 1, 2}, 0, 100, QRectF(51.5, 380, 47, 39)},
        // Seven lanes in a narrow column overlap at the minimum width.
        {{{}, 360, 18, 6, 7}, 1, 56, QRectF(56 + 48 + 1.5, 360, 8, 18)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeekGridLayout::blockFrame(c.block, c.day, c.columnWidth), c.expected);

    QList<CalendarEvent> same;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g"}) same << event(id, at(0, 9), at(0, 10));
    const QList<PlacedEvent> seven = WeekGridLayout::placedEvents(same, monday, dublin, hourHeight);
    ASSERT_EQ(seven.size(), 7);
    for (const PlacedEvent& block : seven) EXPECT_EQ(WeekGridLayout::blockFrame(block, 0, 56).width(), 8);
}

TEST(WeekGridLayoutTest, GutterColumnsDaysAndMarkers) {
    EXPECT_EQ(WeekGridLayout::gutterWidth(false), 46);
    EXPECT_EQ(WeekGridLayout::gutterWidth(true), 84);
    EXPECT_EQ(WeekGridLayout::columnWidth(700), 100);

    const QList<QDateTime> days = WeekGridLayout::weekDays(monday, dublin);
    ASSERT_EQ(days.size(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(days[i], at(i, 0)) << i;
    // Over a clock change every day still starts at midnight.
    const QTimeZone london("Europe/London");
    const QList<QDateTime> spring =
        WeekGridLayout::weekDays(QDateTime(QDate(2026, 3, 23), QTime(0, 0), london), london);
    ASSERT_EQ(spring.size(), 7);
    EXPECT_EQ(spring[6].toTimeZone(london).time(), QTime(0, 0));
    EXPECT_EQ(spring[6].toTimeZone(london).date(), QDate(2026, 3, 29));

    EXPECT_EQ(WeekGridLayout::nowMarkerTop(at(0, 9, 30), monday, hourHeight), 376);
    // The focus band lies at the focus's time of day, whatever its day.
    EXPECT_EQ(WeekGridLayout::focusBandY(at(3, 15), dublin, hourHeight), 600);
    EXPECT_EQ(WeekGridLayout::focusBandY(at(3, 15), QTimeZone("America/New_York"), hourHeight), 400);
    EXPECT_EQ(WeekGridLayout::hourLineY(23, hourHeight), 920);
    EXPECT_EQ(WeekGridLayout::daySeparatorX(3, 100), 300);
    EXPECT_EQ(WeekGridLayout::gridHeight(hourHeight), 960);
}

TEST(WeekGridLayoutTest, ScrollTargets) {
    const QList<CalendarEvent> none;
    const QList<CalendarEvent> earlyAndAllDay{event("allDay", at(2, 0), at(3, 0), true),
                                              event("early", at(4, 6, 30), at(4, 7)),
                                              event("later", at(1, 10), at(1, 11))};
    const QList<CalendarEvent> lateOnly{event("late", at(1, 10), at(1, 11))};
    struct Case {
        const char* what;
        std::optional<QDateTime> focus;
        int weekOffset;
        QDateTime now;
        QList<CalendarEvent> events;
        int expected;
    };
    const std::vector<Case> cases{
        {"focus late in the evening", at(2, 23, 30), 0, at(0, 12), none, 18},
        {"focus after midnight", at(2, 0, 10), 0, at(0, 12), none, 0},
        {"focus in another week", at(2, 15), 3, at(0, 12), earlyAndAllDay, 14},
        {"the current week in the evening", std::nullopt, 0, at(0, 20, 5), earlyAndAllDay, 16},
        {"the current week after midnight", std::nullopt, 0, at(0, 0, 30), none, 0},
        {"another week at its earliest event", std::nullopt, -1, at(0, 12), earlyAndAllDay, 5},
        {"another week whose events start late", std::nullopt, 1, at(0, 12), lateOnly, 7},
        {"another week without events", std::nullopt, 2, at(0, 12), none, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeekGridLayout::scrollTargetHour(c.focus, c.weekOffset, c.now, c.events, dublin),
                  c.expected)
            << c.what;
    // The zone decides the hour.
    EXPECT_EQ(WeekGridLayout::scrollTargetHour(at(2, 7), 0, at(0, 12), none, dublin), 6);
    EXPECT_EQ(WeekGridLayout::scrollTargetHour(at(2, 7), 0, at(0, 12), none, QTimeZone("Asia/Tokyo")), 15);

    EXPECT_EQ(WeekGridLayout::selectedEventScrollHour(event("a", at(0, 22), at(0, 23)), dublin), 21);
    EXPECT_EQ(WeekGridLayout::selectedEventScrollHour(event("a", at(0, 0, 30), at(0, 1)), dublin), 0);
}

}  // namespace
}  // namespace stashwell
