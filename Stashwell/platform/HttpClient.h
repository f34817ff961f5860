#pragma once
// The program's one way to make HTTP requests: answers never come from a
// cache, no cookies are kept, and redirects are followed only where a request
// asks for it (one carrying a token must not carry it elsewhere). The program
// makes one client; it lives on the main thread and is used from there.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <cerrno>
#include <functional>

#include "platform/Result.h"

namespace stashwell {

struct HttpRequest {
    // Far more than any answer the Google client expects; what matters is
    // that no answer can make us hold, or parse, any amount it likes.
    static constexpr qint64 defaultMaxBodyBytes = 4 * 1024 * 1024;

    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int timeoutMs = 20'000;
    // An answer whose body would be larger is not read on: the request
    // fails with the code answerTooLarge.
    qint64 maxBodyBytes = defaultMaxBodyBytes;
    // Only for requests that carry no secret; never from https to http.
    bool followRedirects = false;
};

struct HttpResponse {
    int status = 0;  // a redirect not followed is an answer like any other
    QByteArray body;
};

class HttpClient {
public:
    // The failure's code when the answer was larger than the request allows.
    static constexpr int answerTooLarge = EFBIG;

    virtual ~HttpClient() = default;

    // Calls `done` once on the main thread with the answer, or with the
    // transport's failure (no connection, time-out, an answer cut off on the
    // way). A request whose `context` goes first is abandoned: the transfer
    // stops and `done` is never called.
    virtual void send(const HttpRequest& request, QObject* context,
                      std::function<void(Result<HttpResponse>)> done) = 0;
};

}  // namespace stashwell
