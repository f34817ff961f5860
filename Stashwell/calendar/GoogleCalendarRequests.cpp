#include "calendar/GoogleCalendarRequests.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include "calendar/GoogleCalendarParsing.h"
#include "platform/HttpClient.h"

namespace stashwell {

namespace {

constexpr int requestTimeoutMs = 20'000;

// The answer's "items" as objects; anything else is no items.
QJsonArray itemsOf(const QJsonObject& answer) {
    const QJsonValue items = answer.value(QStringLiteral("items"));
    if (!items.isArray()) return {};
    const QJsonArray array = items.toArray();
    for (const QJsonValue& item : array)
        if (!item.isObject()) return {};
    return array;
}

GoogleRequestError googleError(GoogleAuthError error) { return GoogleRequestError{std::move(error), {}}; }

}  // namespace

void getGoogleJson(HttpClient& http, const QUrl& url, const QString& accessToken, int timeoutMs,
                   QObject* context, std::function<void(GoogleResult<QJsonObject>)> done) {
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    request.headers.append(
        {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + accessToken.toUtf8()});
    http.send(request, context, [done = std::move(done)](Result<HttpResponse> answer) {
        if (!answer) {
            done(GoogleRequestError{std::nullopt, answer.error().reason});
            return;
        }
        if (answer->status == 401) {
            done(googleError(GoogleAuthError::of(GoogleAuthError::Kind::needsReconnect)));
            return;
        }
        if (answer->status != 200) {
            done(googleError(
                GoogleAuthError::badResponse(QStringLiteral("HTTP ") + QString::number(answer->status))));
            return;
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(answer->body, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            done(GoogleRequestError{std::nullopt, parseError.errorString()});
            return;
        }
        if (!document.isObject()) {
            done(googleError(GoogleAuthError::badResponse(QStringLiteral("HTTP 200"))));
            return;
        }
        done(document.object());
    });
}

void GoogleCalendarRequests::fetchJson(const QString& path, const QMap<QString, QString>& query,
                                       const QString& accessToken, QObject* context,
                                       std::function<void(GoogleResult<QJsonObject>)> done) {
    QUrl url = endpoints_.calendarApi;
    url.setPath(url.path(QUrl::FullyEncoded).chopped(url.path().endsWith(QLatin1Char('/')) ? 1 : 0) + path,
                QUrl::StrictMode);
    QUrlQuery items;
    for (auto it = query.begin(); it != query.end(); ++it)
        items.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(it.key())),
                           QString::fromUtf8(QUrl::toPercentEncoding(it.value(), "(),:")));
    url.setQuery(items);

    getGoogleJson(http_, url, accessToken, requestTimeoutMs, context, std::move(done));
}

void GoogleCalendarRequests::fetchCalendarList(const QString& accountEmail, const QString& accessToken,
                                               QObject* context,
                                               std::function<void(GoogleResult<QList<CalendarInfo>>)> done) {
    const QMap<QString, QString> query{
        {QStringLiteral("minAccessRole"), QStringLiteral("reader")},
        {QStringLiteral("fields"),
         QStringLiteral("items(id,summary,summaryOverride,backgroundColor,primary,selected)")}};
    fetchJson(QStringLiteral("/calendar/v3/users/me/calendarList"), query, accessToken, context,
              [accountEmail, done = std::move(done)](GoogleResult<QJsonObject> answer) {
                  if (auto* error = std::get_if<GoogleRequestError>(&answer)) {
                      done(*error);
                      return;
                  }
                  QList<CalendarInfo> calendars;
                  for (const QJsonValue& item : itemsOf(std::get<QJsonObject>(answer)))
                      if (std::optional<CalendarInfo> calendar =
                              parseCalendarListItem(item.toObject(), accountEmail))
                          calendars.append(*calendar);
                  done(calendars);
              });
}

void GoogleCalendarRequests::fetchCalendarEvents(
    const CalendarInfo& calendar, const QDateTime& from, const QDateTime& to, const QTimeZone& displayZone,
    const QString& accessToken, QObject* context,
    std::function<void(GoogleResult<QList<CalendarEvent>>)> done) {
    const QMap<QString, QString> query{
        {QStringLiteral("timeMin"), internetDateTime(from)},
        {QStringLiteral("timeMax"), internetDateTime(to)},
        {QStringLiteral("singleEvents"), QStringLiteral("true")},
        {QStringLiteral("orderBy"), QStringLiteral("startTime")},
        {QStringLiteral("maxResults"), QStringLiteral("250")},
        {QStringLiteral("fields"),
         QStringLiteral(
             "items(id,status,summary,start,end,hangoutLink,conferenceData(entryPoints(entryPointType,uri)),"
             "location,description,htmlLink,eventType,attendees(self,responseStatus),organizer(email,self)"
             ")")}};
    const QString path = QStringLiteral("/calendar/v3/calendars/") + percentEncodeCalendarId(calendar.id) +
                         QStringLiteral("/events");
    fetchJson(path, query, accessToken, context,
              [calendar, displayZone, done = std::move(done)](GoogleResult<QJsonObject> answer) {
                  if (auto* error = std::get_if<GoogleRequestError>(&answer)) {
                      done(*error);
                      return;
                  }
                  QList<CalendarEvent> events;
                  for (const QJsonValue& item : itemsOf(std::get<QJsonObject>(answer)))
                      if (std::optional<CalendarEvent> event =
                              parseCalendarEvent(item.toObject(), calendar, displayZone))
                          events.append(*event);
                  done(events);
              });
}

}  // namespace stashwell
