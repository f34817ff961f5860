#pragma once
// What the sign-in's loopback listener must satisfy for any request head a
// local program may send: a well-formed answer (a page with its exact
// length, or a bare 404), the sign-in told at most once and only by a
// request that carries its state, and an error code on the page cut to
// letters and "_". Shared by the fuzz target and the replay test; a failed
// check aborts.
#include <QByteArray>
#include <QList>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "calendar/LoopbackListener.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeLoopbackServer.h"
#include "platform/linux/TcpLoopbackServer.h"

namespace fuzzchecks {

// The status of a well-formed answer, "200 OK" or "404 Not Found".
inline QByteArray loopbackAnswerStatus(const QByteArray& answer) {
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    if (headEnd < 0) std::abort();
    const QList<QByteArray> head = answer.left(headEnd).split('\n');
    if (!head.front().startsWith("HTTP/1.1 ")) std::abort();
    const QByteArray status = head.front().mid(9).chopped(1);
    if (status != "200 OK" && status != "404 Not Found") std::abort();
    const QByteArray body = answer.mid(headEnd + 4);
    if (!head.contains("Content-Length: " + QByteArray::number(body.size()) + '\r')) std::abort();
    if (status == "404 Not Found" && !body.isEmpty()) std::abort();
    return status;
}

inline void checkLoopbackRequest(std::string_view input) {
    using namespace stashwell;
    static const QString state = QStringLiteral("st4te");
    FakeClock clock;
    auto owned = std::make_unique<FakeLoopbackServer>();
    FakeLoopbackServer& server = *owned;
    LoopbackListener listener(std::move(owned), clock, state);
    if (!listener.start()) std::abort();
    int outcomes = 0;
    std::optional<LoopbackListener::Outcome> outcome;
    listener.waitForCode(300, [&](const LoopbackListener::Outcome& given) {
        ++outcomes;
        outcome = given;
    });

    const LoopbackRequest request =
        TcpLoopbackServer::requestOf(QByteArray(input.data(), qsizetype(input.size())));
    const QByteArray status = loopbackAnswerStatus(server.request(request.method, request.target));
    if (status == "200 OK") {
        if (outcomes != 1 || !listener.isFinished()) std::abort();
        if (const auto* error = std::get_if<GoogleAuthError>(&*outcome)) {
            if (error->detail.size() > 40) std::abort();
            for (const QChar c : error->detail)
                if (!c.isLetter() && c != QLatin1Char('_')) std::abort();
        }
    } else if (outcomes != 0 || listener.isFinished()) {
        std::abort();
    }
    // Asked again, the answer is the same or, once finished, a 404; the
    // sign-in is never told twice.
    const QByteArray again = loopbackAnswerStatus(server.request(request.method, request.target));
    if ((status == "200 OK" && again != "404 Not Found") || outcomes > 1) std::abort();
}

}  // namespace fuzzchecks
