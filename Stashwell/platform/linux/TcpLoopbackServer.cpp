#include "platform/linux/TcpLoopbackServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace stashwell {

namespace {

// What a connection has sent so far, and whether it was answered.
const char bytesProperty[] = "stashwell.loopback.bytes";
const char answeredProperty[] = "stashwell.loopback.answered";

qsizetype headEnd(const QByteArray& bytes) {
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    if (crlf >= 0) return crlf;
    return bytes.indexOf("\n\n");
}

LoopbackRequest requestLine(const QByteArray& head) {
    const qsizetype lineEnd = head.indexOf('\n');
    const QByteArray line = (lineEnd >= 0 ? head.left(lineEnd) : head).trimmed();
    const QList<QByteArray> parts = line.split(' ');
    LoopbackRequest request;
    if (parts.size() >= 1) request.method = parts[0];
    if (parts.size() >= 2) request.target = parts[1];
    return request;
}

}  // namespace

TcpLoopbackServer::TcpLoopbackServer(int headTimeoutMs, QObject* parent)
    : QObject(parent), headTimeoutMs_(headTimeoutMs) {}

TcpLoopbackServer::~TcpLoopbackServer() { close(); }

LoopbackRequest TcpLoopbackServer::requestOf(const QByteArray& head) { return requestLine(head); }

Result<quint16> TcpLoopbackServer::listen(std::function<QByteArray(const LoopbackRequest&)> handler) {
    close();
    handler_ = std::move(handler);
    server_ = new QTcpServer(this);
    if (!server_->listen(QHostAddress::LocalHost, 0)) {
        const PlatformError error{QStringLiteral("listen: ") + server_->errorString(),
                                  int(server_->serverError())};
        close();
        return error;
    }
    const quint16 port = server_->serverPort();
    if (port == 0) {
        close();
        return PlatformError{QStringLiteral("listen: no port")};
    }
    connect(server_, &QTcpServer::newConnection, this, &TcpLoopbackServer::accept);
    return port;
}

void TcpLoopbackServer::close() {
    if (!server_) return;
    // The connections go with the server; a later listen counts afresh.
    ++listening_;
    open_ = 0;
    server_->close();
    server_->deleteLater();  // takes its pending and open sockets with it
    server_ = nullptr;
}

void TcpLoopbackServer::accept() {
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        // A browser opens a few connections; more than that at once is
        // someone else on this machine holding the listener busy.
        if (!socket->peerAddress().isLoopback() || open_ >= maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++open_;
        connect(socket, &QObject::destroyed, this, [this, listening = listening_] {
            if (listening == listening_) --open_;
        });
        // The deadline runs from the connection, not from its last byte: a
        // client that trickles a byte now and then is dropped all the same.
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        deadline->setInterval(headTimeoutMs_);
        connect(deadline, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        deadline->start();
        if (socket->bytesAvailable() > 0) read(socket);
    }
}

void TcpLoopbackServer::read(QTcpSocket* socket) {
    if (socket->property(answeredProperty).toBool()) {
        socket->readAll();  // answered already; whatever follows is dropped
        return;
    }
    QByteArray buffer = socket->property(bytesProperty).toByteArray();
    buffer += socket->read(maxRequestBytes + 1 - buffer.size());
    const qsizetype end = headEnd(buffer);
    if (end < 0 && buffer.size() <= maxRequestBytes) {
        socket->setProperty(bytesProperty, buffer);
        return;
    }
    socket->setProperty(answeredProperty, true);
    if (end < 0) {
        // A head that does not end within the limit is no redirect of ours.
        socket->abort();
        return;
    }
    const QByteArray answer = handler_ ? handler_(requestLine(buffer.left(end))) : QByteArray();
    socket->write(answer);
    socket->disconnectFromHost();
}

}  // namespace stashwell
