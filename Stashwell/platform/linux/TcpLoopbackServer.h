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
    // How many connections may be open at once; one more is dropped at once.
    static constexpr int maxConnections = 8;

    // headTimeoutMs: how long a connection has to send its whole request
    // head before it is dropped, however it trickles in.
    explicit TcpLoopbackServer(int headTimeoutMs = 10'000, QObject* parent = nullptr);
    ~TcpLoopbackServer() override;

    Result<quint16> listen(std::function<QByteArray(const LoopbackRequest&)> handler) override;
    void close() override;

    // The request line of a request head, as the handler is given it.
    static LoopbackRequest requestOf(const QByteArray& head);

private:
    void accept();
    void read(QTcpSocket* socket);

    const int headTimeoutMs_;
    QTcpServer* server_ = nullptr;
    int open_ = 0;       // connections accepted and not yet gone
    int listening_ = 0;  // which listen the connections belong to
    std::function<QByteArray(const LoopbackRequest&)> handler_;
};

}  // namespace stashwell
