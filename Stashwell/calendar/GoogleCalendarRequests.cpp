/*
 * Each request becomes an authorised GET, and its answer goes through one set of rules that sorts
 * transport errors, refused tokens, other statuses and unreadable JSON before a reader sees an
 * object. The calendar calls build an encoded URL, send it, and turn the answer's items into
 * records, skipping those the parsers give nothing for. When a work queue is set, that reading
 * runs there and only the finished result crosses back through the clock. The general JSON call
 * shares the same rules but reads its answer where it arrives.
 */
#include "calendar/GoogleCalendarRequests.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>

#include "calendar/GoogleCalendarParsing.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/WorkQueue.h"

namespace stashwell {

namespace {

// For the calendar requests only; callers of getGoogleJson pass their own limit.
constexpr int requestTimeoutMs = 20'000;

// The answer's "items" as objects; anything else is no items.
QJsonArray itemsOf(const QJsonObject& answer) {
    const QJsonValue items = answer.value(QStringLiteral("items"));
    if (!items.isArray()) return {};
    const QJsonArray array = items.toArray();
    // One element that is no object empties the whole list: [{...}, 3] gives no items, not one. A
    // missing "items" also gives an empty list, so the request still succeeds.
    for (const QJsonValue& item : array)
        if (!item.isObject()) return {};
    return array;
}

// The reason stays empty because errorDescription() takes Google's error first when there is one.
GoogleRequestError googleError(GoogleAuthError error) { return GoogleRequestError{std::move(error), {}}; }

HttpRequest authorisedGet(const QUrl& url, const QString& accessToken, int timeoutMs) {
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    request.headers.append(
        {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + accessToken.toUtf8()});
    return request;
}

}  // namespace

// The order matters: a failed transport has no status, and the status is judged before the body,
// so an error page is never parsed as JSON.
GoogleResult<QJsonObject> readGoogleJson(const Result<HttpResponse>& answer) {
    if (!answer) {
        if (answer.error().code == HttpClient::answerTooLarge)
            return GoogleRequestError{std::nullopt,
                                      QStringLiteral("Google's answer is too large to read (over %1 MB).")
                                          .arg(HttpRequest::defaultMaxBodyBytes / (1024 * 1024))};
        return GoogleRequestError{std::nullopt, answer.error().reason};
    }
    // Kept apart from the other statuses because callers react to it by fetching a fresh token or
    // asking the user to connect again; a 403 becomes a plain "HTTP 403".
    if (answer->status == 401) return googleError(GoogleAuthError::of(GoogleAuthError::Kind::needsReconnect));
    if (answer->status != 200)
        return googleError(
            GoogleAuthError::badResponse(QStringLiteral("HTTP ") + QString::number(answer->status)));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer->body, &parseError);
    // An empty or cut-off body ends here with the JSON reader's own words, and not as an error of
    // Google's.
    if (parseError.error != QJsonParseError::NoError)
        return GoogleRequestError{std::nullopt, parseError.errorString()};
    // A body such as [] is valid JSON and passes the check above, yet has no members to read.
    if (!document.isObject()) return googleError(GoogleAuthError::badResponse(QStringLiteral("HTTP 200")));
    return document.object();
}

void getGoogleJson(HttpClient& http, const QUrl& url, const QString& accessToken, int timeoutMs,
                   QObject* context, std::function<void(GoogleResult<QJsonObject>)> done) {
    http.send(authorisedGet(url, accessToken, timeoutMs), context,
              [done = std::move(done)](Result<HttpResponse> answer) { done(readGoogleJson(answer)); });
}

QUrl GoogleCalendarRequests::apiUrl(const QString& path, const QMap<QString, QString>& query) const {
    QUrl url = endpoints_.calendarApi;
    // The path comes in already encoded, so the base is taken encoded too and StrictMode keeps
    // each %XX as it is: a calendar id "a/b" sent as a%2Fb stays one path segment. One trailing
    // slash of the base is cut because the path brings its own.
    url.setPath(url.path(QUrl::FullyEncoded).chopped(url.path().endsWith(QLatin1Char('/')) ? 1 : 0) + path,
                QUrl::StrictMode);
    QUrlQuery items;
    // Encoding by hand turns "+" into %2B, which QUrlQuery would leave alone and a server may read
    // as a space. Brackets, commas and colons stay, so the field lists and times such as 07:00:00Z
    // go out as written.
    for (auto it = query.begin(); it != query.end(); ++it)
        items.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(it.key())),
                           QString::fromUtf8(QUrl::toPercentEncoding(it.value(), "(),:")));
    url.setQuery(items);
    return url;
}

void GoogleCalendarRequests::fetchJson(const QString& path, const QMap<QString, QString>& query,
                                       const QString& accessToken, QObject* context,
                                       std::function<void(GoogleResult<QJsonObject>)> done) {
    fetch<QJsonObject>(
        path, query, accessToken, context, [](const QJsonObject& answer) { return answer; }, std::move(done));
}

// Defined here and not in the header, so it can be used only from this file. The answer handler
// copies what it needs and does not hold this object; a later parseOn() affects only requests sent
// after it.
template <typename T>
void GoogleCalendarRequests::fetch(const QString& path, const QMap<QString, QString>& query,
                                   const QString& accessToken, QObject* context,
                                   std::function<T(const QJsonObject&)> read,
                                   std::function<void(GoogleResult<T>)> done) {
    http_.send(authorisedGet(apiUrl(path, query), accessToken, requestTimeoutMs), context,
               [parsing = parsing_, context = QPointer<QObject>(context), read = std::move(read),
                done = std::move(done)](Result<HttpResponse> answer) {
                   // Holds its own copy of the reader because it may run on the queue after this
                   // call has returned. A reader must therefore own its data and leave main-thread
                   // objects alone.
                   const auto interpret = [read](const Result<HttpResponse>& answer) -> GoogleResult<T> {
                       GoogleResult<QJsonObject> json = readGoogleJson(answer);
                       if (auto* error = std::get_if<GoogleRequestError>(&json)) return *error;
                       return read(std::get<QJsonObject>(json));
                   };
                   if (!parsing) {
                       done(interpret(answer));
                       return;
                   }
                   // Off the main thread; only the result comes back to it.
                   parsing->queue->post([interpret, answer, clock = parsing->clock, context, done]() mutable {
                       // Shared so that the closure can be copied on its way back without copying
                       // a long list of events.
                       auto result = std::make_shared<GoogleResult<T>>(interpret(answer));
                       clock->dispatch([context = std::move(context), done = std::move(done), result] {
                           // Checked only once back from the queue, since the context can be
                           // destroyed while the answer is being parsed. The result is then
                           // dropped and the callback is not called.
                           if (context) done(std::move(*result));
                       });
                   });
               });
}

void GoogleCalendarRequests::fetchCalendarList(const QString& accountEmail, const QString& accessToken,
                                               QObject* context,
                                               std::function<void(GoogleResult<QList<CalendarInfo>>)> done) {
    // The "reader" role leaves out calendars that share only free or busy times. The field list
    // limits what Google sends, so a member newly read by the parser must be added here too, or it
    // will look missing.
    const QMap<QString, QString> query{
        {QStringLiteral("minAccessRole"), QStringLiteral("reader")},
        {QStringLiteral("fields"),
         QStringLiteral("items(id,summary,summaryOverride,backgroundColor,primary,selected)")}};
    fetch<QList<CalendarInfo>>(
        QStringLiteral("/calendar/v3/users/me/calendarList"), query, accessToken, context,
        [accountEmail](const QJsonObject& answer) {
            QList<CalendarInfo> calendars;
            for (const QJsonValue& item : itemsOf(answer))
                if (std::optional<CalendarInfo> calendar =
                        parseCalendarListItem(item.toObject(), accountEmail))
                    calendars.append(*calendar);
            return calendars;
        },
        std::move(done));
}

void GoogleCalendarRequests::fetchCalendarEvents(
    const CalendarInfo& calendar, const QDateTime& from, const QDateTime& to, const QTimeZone& displayZone,
    const QString& accessToken, QObject* context,
    std::function<void(GoogleResult<QList<CalendarEvent>>)> done) {
    // Recurring events come back as single occurrences, which Google requires before it will order
    // by start time. One answer holds at most 250 events, and the field list must name each member
    // that parseCalendarEvent reads.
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
    fetch<QList<CalendarEvent>>(
        path, query, accessToken, context,
        [calendar, displayZone](const QJsonObject& answer) {
            // The calendar and zone are captured by value, as this may run on the work queue after
            // the caller's own are gone.
            QList<CalendarEvent> events;
            for (const QJsonValue& item : itemsOf(answer))
                if (std::optional<CalendarEvent> event =
                        parseCalendarEvent(item.toObject(), calendar, displayZone))
                    events.append(*event);
            return events;
        },
        std::move(done));
}

}  // namespace stashwell
