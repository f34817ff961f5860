#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 that answers every request with the
// status and body the test set, and records what it was asked.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

namespace testsupport {

class FakeHttpServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };

    FakeHttpServer();
    QUrl baseUrl() const;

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
