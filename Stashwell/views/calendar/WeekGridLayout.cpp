#include "views/calendar/WeekGridLayout.h"

#include <algorithm>

namespace stashwell {

namespace {

constexpr double secondsPerHour = 3600;

int hourIn(const QDateTime& time, const QTimeZone& zone) { return time.toTimeZone(zone).time().hour(); }

// Gives every block of one overlap group the lowest lane free at its top,
// then the group's lane count.
void assignLanes(QList<PlacedEvent>& blocks, const QList<qsizetype>& group) {
    QList<double> laneEnds;
    for (qsizetype index : group) {
        PlacedEvent& block = blocks[index];
        const double bottom = block.top + block.height;
        const auto free = std::find_if(laneEnds.begin(), laneEnds.end(),
                                       [&](double laneEnd) { return laneEnd <= block.top; });
        if (free != laneEnds.end()) {
            block.lane = free - laneEnds.begin();
            *free = bottom;
        } else {
            block.lane = laneEnds.size();
            laneEnds.append(bottom);
        }
    }
    for (qsizetype index : group) blocks[index].lanes = std::max<qsizetype>(laneEnds.size(), 1);
}

}  // namespace

QList<QDateTime> WeekGridLayout::weekDays(const QDateTime& weekStart, const QTimeZone& zone) {
    const QDateTime start = weekStart.toTimeZone(zone);
    QList<QDateTime> days;
    for (int i = 0; i < daysPerWeek; ++i) {
        const QDateTime day = start.addDays(i);
        if (day.isValid()) days.append(day);
    }
    return days;
}

QList<PlacedEvent> WeekGridLayout::placedEvents(const QList<CalendarEvent>& events, const QDateTime& dayStart,
                                                const QTimeZone& zone, double hourHeight) {
    const QDateTime start = dayStart.toTimeZone(zone);
    const QDateTime end = start.addDays(1);
    if (!start.isValid() || !end.isValid()) return {};

    QList<PlacedEvent> blocks;
    for (const CalendarEvent& event : events) {
        if (event.isAllDay || !(event.start < end) || !(event.end > start)) continue;
        const QDateTime clippedStart = std::max(event.start, start);
        const QDateTime clippedEnd = std::min(event.end, end);
        PlacedEvent block{event, yOfTime(clippedStart, start, hourHeight), 0, 0, 1};
        const double bottom = yOfTime(clippedEnd, start, hourHeight);
        block.height = std::max(bottom - block.top - blockGap, minimumBlockHeight);
        blocks.append(block);
    }
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const PlacedEvent& a, const PlacedEvent& b) { return a.top < b.top; });

    // One pass: a block that starts at or below everything of the group so
    // far starts a new group.
    QList<qsizetype> group;
    double groupEnd = -1;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (blocks[i].top >= groupEnd) {
            assignLanes(blocks, group);
            group.clear();
            groupEnd = -1;
        }
        group.append(i);
        groupEnd = std::max(groupEnd, blocks[i].top + blocks[i].height);
    }
    assignLanes(blocks, group);
    return blocks;
}

QRectF WeekGridLayout::blockFrame(const PlacedEvent& block, int day, double columnWidth) {
    const double laneWidth = columnWidth / double(block.lanes);
    const double width = std::max(laneWidth - laneInset, minimumBlockWidth);
    const double x = day * columnWidth + double(block.lane) * laneWidth + blockLeftInset;
    return QRectF(x, block.top, width, block.height);
}

double WeekGridLayout::yOfTime(const QDateTime& time, const QDateTime& dayStart, double hourHeight) {
    return double(dayStart.msecsTo(time)) / 1000.0 / secondsPerHour * hourHeight;
}

double WeekGridLayout::focusBandY(const QDateTime& focus, const QTimeZone& zone, double hourHeight) {
    const QDateTime local = focus.toTimeZone(zone);
    const QDateTime dayStart(local.date(), QTime(0, 0), zone);
    return yOfTime(focus, dayStart, hourHeight);
}

int WeekGridLayout::scrollTargetHour(const std::optional<QDateTime>& focus, int weekOffset,
                                     const QDateTime& now, const QList<CalendarEvent>& events,
                                     const QTimeZone& zone) {
    if (focus) return std::clamp(hourIn(*focus, zone) - 1, 0, lastFocusScrollHour);
    if (weekOffset == 0) return std::clamp(hourIn(now, zone) - 1, 0, lastCurrentWeekScrollHour);
    int earliest = otherWeekScrollHour;
    for (const CalendarEvent& event : events)
        if (!event.isAllDay) earliest = std::min(earliest, hourIn(event.start, zone));
    return std::max(earliest - 1, 0);
}

int WeekGridLayout::selectedEventScrollHour(const CalendarEvent& event, const QTimeZone& zone) {
    return std::max(hourIn(event.start, zone) - 1, 0);
}

}  // namespace stashwell
