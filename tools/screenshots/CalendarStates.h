#pragma once
// The screenshots of the calendar: the palette's calendar tab before an
// account is connected, as a week grid and as a list, the time converter
// over the week, and the Calendar page of the settings.
#include <QList>

#include "PaletteStates.h"
#include "SettingsScreens.h"

namespace screenshots {

QList<PaletteState> calendarStates();
QList<SettingsScreen> calendarSettingsScreens();

}  // namespace screenshots
