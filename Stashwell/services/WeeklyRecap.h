#pragma once
// The weekly recap of what the user did with the history.
// Stand-in of the usage-statistics subsystem: names the week it covers.
#include <QDate>

namespace stashwell {

struct WeeklyRecap {
    // The first day of the week the recap covers.
    QDate weekStart;
    bool operator==(const WeeklyRecap&) const = default;
};

}  // namespace stashwell
