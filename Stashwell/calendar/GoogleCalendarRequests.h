#pragma once
// The read-only Google API requests: an authorised GET that gives the
// answer's JSON object (the Calendar API's and the user-info endpoint's),
// the calendar list and one calendar's events in a time range. Answers are
// read only up to the HTTP client's limit; the calendar requests read them
// on a work queue when given one, since a large answer takes a while to
// parse. Results come back on the main thread; nothing is retried.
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
#include "platform/HttpClient.h"

namespace stashwell {

class Clock;
class WorkQueue;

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
// The JSON object of an answer, by the same rules; safe on any thread.
GoogleResult<QJsonObject> readGoogleJson(const Result<HttpResponse>& answer);

class GoogleCalendarRequests {
public:
    GoogleCalendarRequests(HttpClient& http, GoogleEndpoints endpoints)
        : http_(http), endpoints_(std::move(endpoints)) {}

    // Answers are parsed on `queue` from now on and handed back through the
    // clock; without it they are parsed where they arrive.
    void parseOn(WorkQueue& queue, Clock& clock) { parsing_ = Parsing{&queue, &clock}; }

    void fetchJson(const QString& path, const QMap<QString, QString>& query, const QString& accessToken,
                   QObject* context, std::function<void(GoogleResult<QJsonObject>)> done);
    void fetchCalendarList(const QString& accountEmail, const QString& accessToken, QObject* context,
                           std::function<void(GoogleResult<QList<CalendarInfo>>)> done);
    void fetchCalendarEvents(const CalendarInfo& calendar, const QDateTime& from, const QDateTime& to,
                             const QTimeZone& displayZone, const QString& accessToken, QObject* context,
                             std::function<void(GoogleResult<QList<CalendarEvent>>)> done);

private:
    struct Parsing {
        WorkQueue* queue;
        Clock* clock;
    };
    QUrl apiUrl(const QString& path, const QMap<QString, QString>& query) const;
    // GETs the path and gives what `read` makes of the answer's object.
    template <typename T>
    void fetch(const QString& path, const QMap<QString, QString>& query, const QString& accessToken,
               QObject* context, std::function<T(const QJsonObject&)> read,
               std::function<void(GoogleResult<T>)> done);

    HttpClient& http_;
    const GoogleEndpoints endpoints_;
    std::optional<Parsing> parsing_;
};

}  // namespace stashwell
