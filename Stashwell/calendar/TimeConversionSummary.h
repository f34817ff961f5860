#pragma once
// A typed time shown in the user's zones on one line, as the converter shows
// it and the palette copies or pastes it.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include "MarrowdeckCore/TextTools/TimeConversion.h"
#include "calendar/ComputerZone.h"

namespace stashwell {

// "3:00 PM EST · 8:00 PM Dublin · 12:00 PM PST": the converter's cards for
// the zones given, the zone the time was typed in first.
QString timeConversionSummary(const QStringList& zones, const marrowdeck::TimeConversion& conversion,
                              const QTimeZone& localZone = computerZone(), const QLocale& locale = QLocale());

}  // namespace stashwell
