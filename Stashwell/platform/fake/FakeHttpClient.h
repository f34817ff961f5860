#pragma once
#include "platform/HttpClient.h"

#include <QPointer>

namespace stashwell {

// Keeps each request until the test answers it. A request whose context
// is gone is abandoned, as with the real client: its answer reaches nobody.
class FakeHttpClient : public HttpClient {
public:
    struct Pending {
        HttpRequest request;
        QPointer<QObject> context;
        std::function<void(Result<HttpResponse>)> done;
    };

    void send(const HttpRequest& request, QObject* context,
              std::function<void(Result<HttpResponse>)> done) override {
        sent.append(request);
        pending.append({request, context, std::move(done)});
    }
    // An answer larger than the request allows fails as the real client's does.
    void answer(Result<HttpResponse> response) {
        Pending next = pending.takeFirst();
        if (response && response->body.size() > next.request.maxBodyBytes)
            response = PlatformError{QStringLiteral("the answer is too large"), HttpClient::answerTooLarge};
        if (next.context) next.done(std::move(response));
    }

    QList<Pending> pending;
    // Every request made, answered or not, oldest first.
    QList<HttpRequest> sent;
};

}  // namespace stashwell
