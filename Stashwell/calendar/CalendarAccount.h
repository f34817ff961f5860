#pragma once
// A connected Google account and the calendars the user hid in it. The
// accounts are stored together as one compact JSON array of
// {"email", "hiddenCalendarIDs"} objects.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace stashwell {

struct CalendarAccount {
    QString email;  // lower-cased at sign-in; the account's identity
    QSet<QString> hiddenCalendarIDs;

    bool operator==(const CalendarAccount&) const = default;
};

size_t qHash(const CalendarAccount& account, size_t seed = 0);

QByteArray encodeCalendarAccounts(const QList<CalendarAccount>& accounts);
// None when the text is not JSON, not an array, or any element lacks one of
// the two members or has the wrong type: the whole list fails together.
std::optional<QList<CalendarAccount>> decodeCalendarAccounts(const QByteArray& json);

}  // namespace stashwell
