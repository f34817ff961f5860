#pragma once
// LoopbackServer over QTcpServer, bound to 127.0.0.1 only.
#include <QObject>
#include <QPointer>

#include "platform/LoopbackServer.h"

class QTcpServer;
class QTcpSocket;

namespace stashwell {

class TcpLoopbackServer : public QObject, public LoopbackServer {
    Q_OBJECT

public:
    // idleTimeoutMs: how long a connection may go without sending before it
    // is dropped.
    explicit TcpLoopbackServer(int idleTimeoutMs = 10'000, QObject* parent = nullptr);
    ~TcpLoopbackServer() override;

    Result<quint16> listen(std::function<QByteArray(const LoopbackRequest&)> handler) override;
    void close() override;

    // The request line of a request head, as the handler is given it.
    static LoopbackRequest requestOf(const QByteArray& head);

private:
    void accept();
    void read(QTcpSocket* socket);

    const int idleTimeoutMs_;
    QTcpServer* server_ = nullptr;
    std::function<QByteArray(const LoopbackRequest&)> handler_;
};

}  // namespace stashwell
