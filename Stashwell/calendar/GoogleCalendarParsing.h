#pragma once
// Turns the Calendar API's JSON into calendar records. Members are read by
// their JSON type: one of another type counts as missing. Nothing here fails:
// an item that lacks what is needed gives nothing and is skipped. Pure; any
// thread.
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <utility>

#include "calendar/CalendarEvent.h"
#include "calendar/CalendarInfo.h"

namespace stashwell {

std::optional<CalendarInfo> parseCalendarListItem(const QJsonObject& item, const QString& accountEmail);
// "#9fe1e7", "9FE1E7" (spaces and tabs around allowed); none otherwise.
std::optional<QColor> colorFromHex(const std::optional<QString>& text);
// displayZone: all-day dates become midnight of that day in it.
std::optional<CalendarEvent> parseCalendarEvent(const QJsonObject& item, const CalendarInfo& calendar,
                                                const QTimeZone& displayZone);
// The instant and whether it was a date without a time.
std::optional<std::pair<QDateTime, bool>> parseEventTime(const QJsonValue& value,
                                                         const QTimeZone& displayZone);
std::optional<QString> parseEventOrganizer(const QJsonObject& organizer);
QString plainTextFromHTML(const QString& html);

// Letters, digits and "-._~@" stay; every other UTF-8 byte becomes %XX.
QString percentEncodeCalendarId(const QString& id);
// 2026-05-04T07:00:00Z: UTC, whole seconds.
QString internetDateTime(const QDateTime& instant);

}  // namespace stashwell
