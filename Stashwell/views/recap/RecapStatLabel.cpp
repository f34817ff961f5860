/*
 * Turns a table of counted actions into one line of text. recapStatsLine walks the fixed list of
 * events, drops those without a positive count and asks recapStatLabel for the noun that agrees
 * with each number.
 */
#include "views/recap/RecapStatLabel.h"

#include <QStringList>

namespace stashwell {

QString recapStatLabel(qint64 count, TimeSavedTracker::Event event) {
    using Event = TimeSavedTracker::Event;
    const bool one = count == 1;
    switch (event) {
        case Event::historyPaste:
            return one ? QStringLiteral("paste") : QStringLiteral("pastes");
        case Event::savedPaste:
            return one ? QStringLiteral("saved item used") : QStringLiteral("saved items used");
        case Event::screenshot:
            return one ? QStringLiteral("screenshot") : QStringLiteral("screenshots");
        case Event::download:
            return one ? QStringLiteral("download") : QStringLiteral("downloads");
        case Event::smartAction:
            return one ? QStringLiteral("smart action") : QStringLiteral("smart actions");
        case Event::reminder:
            return one ? QStringLiteral("reminder") : QStringLiteral("reminders");
        case Event::markup:
            return one ? QStringLiteral("markup") : QStringLiteral("markups");
        case Event::screenshotText:
            return one ? QStringLiteral("screenshot text paste") : QStringLiteral("screenshot text pastes");
        case Event::meetingJoin:
            return one ? QStringLiteral("meeting joined") : QStringLiteral("meetings joined");
    }
    // Reached by a value that has no case above. Its empty label would leave just the number and a
    // space, such as "3 ", in the line.
    return {};
}

QString recapStatsLine(const TimeSavedTracker::EventCounts& counts) {
    QStringList parts;
    for (const TimeSavedTracker::Event event : TimeSavedTracker::allEvents) {
        const auto found = counts.find(event);
        // An event missing from the table and one stored with zero are treated alike: historyPaste
        // 1 and download 0 give "1 paste", with no separator left over.
        if (found == counts.end() || found->second <= 0) continue;
        parts.append(QString::number(found->second) + u' ' + recapStatLabel(found->second, event));
    }
    return parts.join(QStringLiteral(" · "));
}

}  // namespace stashwell
