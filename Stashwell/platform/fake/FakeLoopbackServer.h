#pragma once
#include "platform/LoopbackServer.h"

namespace stashwell {

class FakeLoopbackServer : public LoopbackServer {
public:
    Result<quint16> listen(std::function<QByteArray(const LoopbackRequest&)> handler) override {
        if (!listenSucceeds) return PlatformError{QStringLiteral("listen: address in use")};
        handler_ = std::move(handler);
        listening = true;
        return port;
    }
    void close() override { listening = false; }

    // What the server would send back to a request; nothing once closed.
    QByteArray request(const QByteArray& method, const QByteArray& target) {
        if (!listening || !handler_) return {};
        return handler_({method, target});
    }

    bool listenSucceeds = true;
    quint16 port = 41234;
    bool listening = false;

private:
    std::function<QByteArray(const LoopbackRequest&)> handler_;
};

}  // namespace stashwell
