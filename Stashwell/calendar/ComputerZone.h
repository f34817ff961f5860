#pragma once
// The computer's own time zone, named so that Qt and the zone reader of the
// converter and the reminders (SystemZones) read the same zone from it. Qt
// names it by the TZ setting's text, and reads a POSIX TZ string and a
// "right/" zone but no zone file's path (TZ=":/usr/share/zoneinfo/Europe/
// Berlin"): such a path goes by its file's identifier ("Europe/Berlin").
#include <QByteArray>
#include <QTimeZone>

namespace stashwell {

QByteArray computerZoneId();
QTimeZone computerZone();

}  // namespace stashwell
