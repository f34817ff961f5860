#pragma once
#include "platform/HttpClient.h"

#include <QPointer>

namespace stashwell {

// Keeps each request until the test answers it.
class FakeHttpClient : public HttpClient {
public:
    struct Pending {
        HttpRequest request;
        QPointer<QObject> context;
        std::function<void(Result<HttpResponse>)> done;
    };

    void send(const HttpRequest& request, QObject* context,
              std::function<void(Result<HttpResponse>)> done) override {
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
};

}  // namespace stashwell
