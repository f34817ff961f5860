// Hashing of the calendar records and the JSON form of the accounts.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "calendar/CalendarAccount.h"
#include "calendar/CalendarEvent.h"
#include "calendar/CalendarInfo.h"

namespace stashwell {

namespace {

template <typename T>
size_t hashOptional(const std::optional<T>& value, size_t seed) {
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

}  // namespace

size_t qHash(const CalendarAccount& account, size_t seed) {
    // QSet's hash is independent of the order of its elements.
    return qHashMulti(seed, account.email, account.hiddenCalendarIDs);
}

size_t qHash(const CalendarInfo& calendar, size_t seed) {
    return qHashMulti(seed, calendar.id, calendar.name, calendar.color, calendar.account, calendar.isPrimary);
}

size_t qHash(const CalendarEvent& event, size_t seed) {
    seed = qHashMulti(seed, event.id, event.title, event.start, event.end, event.isAllDay, event.calendarName,
                      event.color, event.account);
    seed = hashOptional(event.meeting, seed);
    seed = hashOptional(event.pageURL, seed);
    seed = hashOptional(event.location, seed);
    seed = hashOptional(event.notes, seed);
    seed = qHashMulti(seed, event.attendeeCount);
    return hashOptional(event.organizer, seed);
}

QByteArray encodeCalendarAccounts(const QList<CalendarAccount>& accounts) {
    QJsonArray array;
    for (const CalendarAccount& account : accounts) {
        QJsonArray hidden;
        for (const QString& id : account.hiddenCalendarIDs) hidden.append(id);
        array.append(QJsonObject{{QStringLiteral("email"), account.email},
                                 {QStringLiteral("hiddenCalendarIDs"), hidden}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<CalendarAccount>> decodeCalendarAccounts(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    QList<CalendarAccount> accounts;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject()) return std::nullopt;
        const QJsonObject object = element.toObject();
        const QJsonValue email = object.value(QStringLiteral("email"));
        const QJsonValue hidden = object.value(QStringLiteral("hiddenCalendarIDs"));
        if (!email.isString() || !hidden.isArray()) return std::nullopt;
        CalendarAccount account{email.toString(), {}};
        for (const QJsonValue& id : hidden.toArray()) {
            if (!id.isString()) return std::nullopt;
            account.hiddenCalendarIDs.insert(id.toString());
        }
        accounts.append(account);
    }
    return accounts;
}

}  // namespace stashwell
