#pragma once
// The geometry of the week grid: the seven days it shows, the width of its
// hour gutter and of its day columns, the timed events of one day as blocks
// (clipped to the day, at least 18 pt tall, overlapping events side by side
// in lanes), where the time markers sit, and which hour the grid scrolls to.
// Pure functions of their arguments, recomputed on every redraw; times are
// read in the display zone, lengths are points.
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QTimeZone>
#include <optional>

#include "calendar/CalendarEvent.h"

namespace stashwell {

// One timed event in one day column. An event over midnight gives one block
// on each day it touches, both with the event's id.
struct PlacedEvent {
    CalendarEvent event;
    // From the day's midnight line to the block's top edge.
    double top = 0;
    // Already holding the 1 pt gap and the minimum height.
    double height = 0;
    // The block's lane within its overlap group, and the group's lane count.
    qint64 lane = 0;
    qint64 lanes = 1;

    const QString& id() const { return event.id; }
};

struct WeekGridLayout {
    static constexpr double gutterOneZone = 46;
    static constexpr double gutterTwoZones = 84;
    static constexpr int daysPerWeek = 7;
    static constexpr double blockGap = 1;
    static constexpr double minimumBlockHeight = 18;
    static constexpr double laneInset = 3;
    static constexpr double minimumBlockWidth = 8;
    static constexpr double blockLeftInset = 1.5;
    // Half the now marker's 8 pt, so that its centre lies on the time.
    static constexpr double nowMarkerLift = 4;
    // The latest hour the grid scrolls to by itself, for a focus time and
    // for the current week.
    static constexpr int lastFocusScrollHour = 18;
    static constexpr int lastCurrentWeekScrollHour = 16;
    // Another week starts at the earliest event, or at this hour.
    static constexpr int otherWeekScrollHour = 8;

    static double gutterWidth(bool secondZoneShown) {
        return secondZoneShown ? gutterTwoZones : gutterOneZone;
    }
    // The grid area's width shared by the seven columns.
    static double columnWidth(double gridWidth) { return gridWidth / daysPerWeek; }
    // The start of each day of the week that begins at `weekStart`, in the
    // display zone; a day the zone cannot give is left out.
    static QList<QDateTime> weekDays(const QDateTime& weekStart, const QTimeZone& zone);

    // The blocks of the day that starts at `dayStart`, sorted by top (stable:
    // equal tops keep the order of `events`), with their lanes. All-day
    // events are never placed.
    static QList<PlacedEvent> placedEvents(const QList<CalendarEvent>& events, const QDateTime& dayStart,
                                           const QTimeZone& zone, double hourHeight);
    // The block's frame in the grid area (x 0 at the first column's left
    // edge, y 0 at midnight) in day column `day` of width `columnWidth`.
    static QRectF blockFrame(const PlacedEvent& block, int day, double columnWidth);

    // Elapsed time since the day's start, not the wall clock: on a 25-hour
    // day the last hour lies below 24 hours' height.
    static double yOfTime(const QDateTime& time, const QDateTime& dayStart, double hourHeight);
    static double nowMarkerTop(const QDateTime& now, const QDateTime& dayStart, double hourHeight) {
        return yOfTime(now, dayStart, hourHeight) - nowMarkerLift;
    }
    // The focus band's y, measured in the focus's own day, whatever day of
    // the week that is.
    static double focusBandY(const QDateTime& focus, const QTimeZone& zone, double hourHeight);
    static double hourLineY(int hour, double hourHeight) { return hour * hourHeight; }
    static double daySeparatorX(int column, double columnWidth) { return column * columnWidth; }
    static double gridHeight(double hourHeight) { return 24 * hourHeight; }

    // The hour row the grid brings to the top when it appears or its week
    // or focus changes: the hour before the focus; in the current week the
    // hour before now; in another week the hour before its earliest timed
    // event (or before 8:00).
    static int scrollTargetHour(const std::optional<QDateTime>& focus, int weekOffset, const QDateTime& now,
                                const QList<CalendarEvent>& events, const QTimeZone& zone);
    // The hour row a selected event brings to the top: the hour before its
    // start, without an upper bound.
    static int selectedEventScrollHour(const CalendarEvent& event, const QTimeZone& zone);
};

}  // namespace stashwell
