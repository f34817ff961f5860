#pragma once
// Fixed values of the calendar's settings that several screens share: the
// zones offered first wherever a time zone is picked, and the whole list of
// zones a person can pick.
#include <QStringList>

namespace stashwell::CalendarSettings {

// The 25 zones most people pick from, west to east.
const QStringList& commonTimeZones();

// Every zone the system knows by a place ("Europe/Dublin"), in the system's
// order: bare names such as "UTC", the "Etc/" offsets and the legacy aliases
// ("US/Eastern", "SystemV/EST5") are left out, as they name no place.
QStringList selectableTimeZones();
// The same rule over a given list of identifiers.
QStringList selectableTimeZones(const QList<QByteArray>& systemIds);

}  // namespace stashwell::CalendarSettings
