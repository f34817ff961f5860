#pragma once
// What the reading of Google Calendar's answers must satisfy for any bytes
// the network brings: every item of a calendar list or an events page reads
// as a calendar or an event, or as nothing, and what it reads is whole (an
// identifier under its account and calendar, a title, times that are valid,
// notes without runs of blank lines). Shared by the fuzz target and the
// replay test; a failed check aborts.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <cstdlib>
#include <string_view>

#include "calendar/GoogleCalendarParsing.h"

namespace fuzzchecks {

inline void checkGoogleCalendarAnswer(std::string_view input) {
    using namespace stashwell;
    const QByteArray bytes(input.data(), qsizetype(input.size()));
    (void)plainTextFromHTML(QString::fromUtf8(bytes));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) return;
    const QString account = QStringLiteral("ann@work.com");
    static const QTimeZone zones[] = {QTimeZone::utc(), QTimeZone("Pacific/Chatham"),
                                      QTimeZone("America/Sao_Paulo")};
    const QJsonValue items = document.object().value(QStringLiteral("items"));
    for (const QJsonValue& item : items.toArray()) {
        const QJsonObject object = item.toObject();
        if (const std::optional<CalendarInfo> calendar = parseCalendarListItem(object, account)) {
            if (calendar->account != account || calendar->name.isNull()) std::abort();
        }
        CalendarInfo calendar;
        calendar.id = QStringLiteral("primary");
        calendar.name = QStringLiteral("Work");
        calendar.account = account;
        for (const QTimeZone& zone : zones) {
            const std::optional<CalendarEvent> event = parseCalendarEvent(object, calendar, zone);
            if (!event) continue;
            if (!event->id.startsWith(account + QStringLiteral("/primary/"))) std::abort();
            if (event->title.isEmpty() || !event->start.isValid() || !event->end.isValid()) std::abort();
            if (event->notes && (event->notes->isEmpty() || event->notes->contains(QStringLiteral("\n\n\n"))))
                std::abort();
        }
    }
}

}  // namespace fuzzchecks
