#pragma once
// One calendar of a connected account as Google lists it. Its identity is the
// id alone: a calendar shared into two accounts is the same calendar.
#include <QString>

#include "calendar/DisplayColor.h"

namespace stashwell {

struct CalendarInfo {
    QString id;
    // The user's own name for it, else its summary, else the id.
    QString name;
    DisplayColor color;
    QString account;  // the e-mail of the account that lists it
    bool isPrimary = false;

    bool operator==(const CalendarInfo&) const = default;
};

size_t qHash(const CalendarInfo& calendar, size_t seed = 0);

}  // namespace stashwell
