#pragma once
// The screenshots of the calendar: the palette's calendar tab as a week grid
// and as a list, the time converter over the week, and the Calendar page of
// the settings drawn on its own in both appearances.
#include <QDir>
#include <QList>

#include "PaletteStates.h"

namespace screenshots {

QList<PaletteState> calendarStates();

// Writes calendar-settings-light.png and -dark.png; false when a write failed.
bool renderCalendarSettings(const QDir& folder);

}  // namespace screenshots
