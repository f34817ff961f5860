#pragma once
// The read-only Google API requests: an authorised GET that gives the
// answer's JSON object (the Calendar API's and the user-info endpoint's),
// the calendar list and one calendar's events in a time range. Results come
// back on the main thread; nothing is retried.
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

#include "calendar/CalendarEvent.h"
#include "calendar/CalendarInfo.h"
#include "calendar/GoogleAuthError.h"
#include "calendar/GoogleEndpoints.h"

namespace stashwell {

class HttpClient;

// Google's own answer (needsReconnect for 401, badResponse for the rest), or
// the transport's or JSON reader's description.
struct GoogleRequestError {
    std::optional<GoogleAuthError> google;
    QString reason;
    QString errorDescription() const { return google ? google->errorDescription() : reason; }
};

template <typename T>
using GoogleResult = std::variant<T, GoogleRequestError>;

// GETs `url` with the access token and gives the answer's JSON object:
// needsReconnect for 401, badResponse for any other status than 200 or an
// answer that is no object.
void getGoogleJson(HttpClient& http, const QUrl& url, const QString& accessToken, int timeoutMs,
                   QObject* context, std::function<void(GoogleResult<QJsonObject>)> done);

class GoogleCalendarRequests {
public:
    GoogleCalendarRequests(HttpClient& http, GoogleEndpoints endpoints)
        : http_(http), endpoints_(std::move(endpoints)) {}

    void fetchJson(const QString& path, const QMap<QString, QString>& query, const QString& accessToken,
                   QObject* context, std::function<void(GoogleResult<QJsonObject>)> done);
    void fetchCalendarList(const QString& accountEmail, const QString& accessToken, QObject* context,
                           std::function<void(GoogleResult<QList<CalendarInfo>>)> done);
    void fetchCalendarEvents(const CalendarInfo& calendar, const QDateTime& from, const QDateTime& to,
                             const QTimeZone& displayZone, const QString& accessToken, QObject* context,
                             std::function<void(GoogleResult<QList<CalendarEvent>>)> done);

private:
    HttpClient& http_;
    const GoogleEndpoints endpoints_;
};

}  // namespace stashwell
