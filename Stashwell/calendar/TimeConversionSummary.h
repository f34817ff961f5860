#pragma once
// A typed time shown in the user's zones on one line, as the palette copies
// or pastes it.
// Stand-in of the time converter: each zone as its time of day and its city.
#include <QString>
#include <QStringList>

#include "MarrowdeckCore/TextTools/TimeConversion.h"

namespace stashwell {

// "3:00 PM New York · 12:00 PM Los Angeles" for the zones given; a zone the
// system does not know is left out.
QString timeConversionSummary(const QStringList& zones, const marrowdeck::TimeConversion& conversion);

}  // namespace stashwell
