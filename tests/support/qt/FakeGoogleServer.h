#pragma once
// A stand-in for Google's Calendar, token, revocation and user-info endpoints
// on 127.0.0.1: each route answers with the status, headers and raw body the
// test set, after an optional delay, and every request is logged for the
// test to check.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <optional>

namespace testsupport {

class FakeGoogleServer : public QObject {
    Q_OBJECT

public:
    struct Answer {
        int status = 200;
        QByteArray body;  // sent as it is, JSON or not
        int delayMs = 0;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    struct Request {
        QByteArray method;
        QByteArray path;                       // as sent, still percent-encoded
        QByteArray query;                      // as sent
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };

    static inline const QByteArray calendarListPath = "/calendar/v3/users/me/calendarList";
    static inline const QByteArray tokenPath = "/token";
    static inline const QByteArray revokePath = "/revoke";
    static inline const QByteArray userInfoPath = "/v1/userinfo";
    static QByteArray eventsPath(const QByteArray& encodedCalendarId) {
        return "/calendar/v3/calendars/" + encodedCalendarId + "/events";
    }

    FakeGoogleServer();
    // http://127.0.0.1:<port>
    QUrl baseUrl() const;

    // Asked first; none: the routes answer. Unrouted paths answer 404.
    std::function<std::optional<Answer>(const Request&)> responder;
    QMap<QByteArray, Answer> routes;
    QList<Request> requests;

signals:
    void served();

private:
    void handle(class QTcpSocket* socket);
    QTcpServer server_;
};

}  // namespace testsupport
