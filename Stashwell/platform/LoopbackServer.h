#pragma once
// A one-purpose HTTP listener on 127.0.0.1 for a browser's redirect back to
// us: it reads a bounded request head, hands the request line to its handler
// on the main thread, sends the handler's bytes and closes the connection.
// Connections that do not send their whole head in time (however it
// trickles in), send too much without ending it, come from anywhere but the
// local host, or come when a few are open already are dropped without an
// answer.
#include <QByteArray>

#include <functional>

#include "platform/Result.h"

namespace stashwell {

struct LoopbackRequest {
    QByteArray method;  // "GET"
    QByteArray target;  // "/?state=…&code=…"
    bool operator==(const LoopbackRequest&) const = default;
};

class LoopbackServer {
public:
    // The most a request head may hold.
    static constexpr qsizetype maxRequestBytes = 16384;

    virtual ~LoopbackServer() = default;

    // Listens at a port the system picks and returns it; fails when it cannot
    // listen (a port of 0 counts as a failure). The handler gives the whole
    // answer (head and body) to send back.
    virtual Result<quint16> listen(std::function<QByteArray(const LoopbackRequest&)> handler) = 0;
    // Stops listening; connections under way are dropped.
    virtual void close() = 0;
};

}  // namespace stashwell
