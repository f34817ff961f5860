#pragma once
// HTTP requests for the Google client: answers never come from a cache, no
// cookies are kept, and redirects are never followed (a request carrying a
// token must not carry it elsewhere).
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
};

struct HttpResponse {
    int status = 0;  // a redirect is an answer like any other
    QByteArray body;
};

class HttpClient {
public:
    // The failure's code when the answer was larger than the request allows.
    static constexpr int answerTooLarge = EFBIG;

    virtual ~HttpClient() = default;

    // Calls `done` once on the main thread with the answer, or with the
    // transport's failure (no connection, time-out); never when `context`
    // is gone by then.
    virtual void send(const HttpRequest& request, QObject* context,
                      std::function<void(Result<HttpResponse>)> done) = 0;
};

}  // namespace stashwell
