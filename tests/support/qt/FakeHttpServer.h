#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests: a request is answered
// by the responder when it gives an answer, else by the route of its path,
// else with `status` and `body`; each answer comes with the status, headers
// and raw body the test set, after an optional delay, and every request is
// logged for the test to check.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <optional>

namespace testsupport {

class FakeHttpServer : public QObject {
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

    FakeHttpServer();
    // http://127.0.0.1:<port>
    QUrl baseUrl() const;

    std::function<std::optional<Answer>(const Request&)> responder;
    QMap<QByteArray, Answer> routes;
    // The answer to every other request.
    int status = 200;
    QByteArray body;

    QList<Request> requests;

signals:
    void served();

private:
    void handle(class QTcpSocket* socket);
    QTcpServer server_;
};

}  // namespace testsupport
