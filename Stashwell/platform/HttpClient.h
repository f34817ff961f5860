#pragma once
// HTTP requests for the Google client: answers never come from a cache, no
// cookies are kept, and redirects are never followed (a request carrying a
// token must not carry it elsewhere).
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <functional>

#include "platform/Result.h"

namespace stashwell {

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int timeoutMs = 20'000;
};

struct HttpResponse {
    int status = 0;  // a redirect is an answer like any other
    QByteArray body;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Calls `done` once on the main thread with the answer, or with the
    // transport's failure (no connection, time-out); never when `context`
    // is gone by then.
    virtual void send(const HttpRequest& request, QObject* context,
                      std::function<void(Result<HttpResponse>)> done) = 0;
};

}  // namespace stashwell
